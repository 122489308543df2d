#!/usr/bin/env python3
"""Wireless endpoint: lock a device of a Rallyhub, describe it, run a download in its scenario.

    python3 examples/wireless_endpoint.py [HOST [PORT]] [--http-server ADDRESS[:PORT]]
                                          (default 127.0.0.1 9101, HTTP server 10.20.0.1:80)

The program connects to the Rallyhub, lists its devices, takes the first one,
locks it, prints its device and network information, gives the endpoint an
HTTP download (2 MB at 1 MB/s from the HTTP server given) and a monitor of its
network interfaces, prepares the scenario (sending the request first and
collecting the answer afterwards, as one does for many endpoints), starts it
through the root at a common start time, follows its state until it runs and
the download until it ends, prints the download's status and byte count and
the monitor's samples, releases the lock and disconnects. It exits with 0 on
success and 1 when the Rallyhub or the device cannot be used.
"""
import argparse
import sys
import time

from flumenll import flumen

DOWNLOAD_SIZE = 2_000_000
DOWNLOAD_RATE = 1_000_000  # bytes per second

STATES = {getattr(flumen, name): name.split("_", 1)[1] for name in dir(flumen) if name.startswith("DeviceStatus_")}
OS_TYPES = {getattr(flumen, name): name.split("_", 1)[1] for name in dir(flumen) if name.startswith("DeviceOsType_")}
ENDED = (flumen.HTTPRequestStatus_Finished, flumen.HTTPRequestStatus_Stopped, flumen.HTTPRequestStatus_Error)


def describe(endpoint):
    info = endpoint.DeviceInfoGet()
    print(f"Device {endpoint.DeviceIdentifierGet()}: {info.GivenNameGet()} ({info.TypeGet()}, "
          f"{OS_TYPES[info.OsTypeGet()]} {info.OsVersionGet()}), battery {info.BatteryLevelGet()} %, "
          f"agent {endpoint.AppVersionGet()}")
    network = info.NetworkInfoGet()
    for interface in network.InterfaceGet():
        kind = flumen.NetworkInterfaceTypeToString(interface.TypeGet())
        addresses = ", ".join(list(interface.IPv4Get()) + list(interface.IPv6GlobalGet()))
        print(f"  {interface.NameGet():<8} {kind:<9} {addresses}")
        if interface.TypeGet() == flumen.NetworkInterfaceType_WiFi:
            print(f"           SSID {interface.WiFiSsidGet()!r} BSSID {interface.WiFiBssidGet()} "
                  f"RSSI {interface.WiFiRssiGet()} dBm channel {interface.WiFiChannelGet()}")
            for link in interface.WiFiLinkGet():
                print(f"           link {link.LinkIdGet()}: {link.FrequencyGet() / 1e9:.3f} GHz, RSSI {link.RssiGet()} dBm")
    supported = [c.NameGet() for c in endpoint.CapabilityListGet() if endpoint.CapabilityIsSupported(c.NameGet())]
    print(f"  capabilities: {', '.join(supported)}")


def add_download(endpoint, http_server):
    address, _, port = http_server.partition(":")
    client = endpoint.ProtocolHttpClientAdd()
    client.RemoteAddressSet(address)
    client.RemotePortSet(int(port or 80))
    client.HttpMethodSet(flumen.HTTPRequestMethod_Get)
    client.RequestSizeSet(DOWNLOAD_SIZE)
    client.RequestRateLimitSet(DOWNLOAD_RATE)
    return client


def report_download(client):
    deadline = time.monotonic() + 30
    while client.RequestStatusGet() not in ENDED and time.monotonic() < deadline:
        time.sleep(0.2)
    result = client.ResultGet()
    result.Refresh()
    print(f"Download: {flumen.ConvertHTTPRequestStatusToString(client.RequestStatusGet())}, "
          f"{result.RxByteCountPayloadGet()} of {client.RequestSizeGet()} bytes received")


def report_samples(endpoint, monitor):
    endpoint.DeviceInfoGet().Refresh()  # the network information, then every monitor's samples
    history = monitor.ResultHistoryGet()
    print(f"Network samples: {history.IntervalLengthGet()} of "
          f"{history.SamplingIntervalDurationGet() / 1e9:.0f} s each")
    for sample in history.IntervalGet():
        names = ", ".join(interface.NameGet() for interface in sample.InterfaceGet())
        print(f"  {time.strftime('%H:%M:%S', time.gmtime(sample.TimestampGet() // 1000000000))} UTC: {names}")


def run(host, tcp_port, http_server):
    fm = flumen.FM()
    rallyhub = fm.RallyhubAdd(host, tcp_port)
    print(f"Connected to Rallyhub {host}:{tcp_port} ({rallyhub.ServiceInfoGet().VersionGet()}), "
          f"{rallyhub.DeviceListLengthGet()} device(s)")
    endpoints = rallyhub.DeviceListGet()
    if not endpoints:
        print("The Rallyhub has no devices.", file=sys.stderr)
        return 1
    endpoint = endpoints[0]
    endpoint.Lock(True)
    print(f"Locked by {endpoint.LockOwnerGet()}")
    describe(endpoint)
    download = add_download(endpoint, http_server)
    monitor = endpoint.DeviceInfoGet().NetworkInfoMonitorAdd()

    chosen = flumen.WirelessEndpointList([endpoint])
    fm.WirelessEndpointsPrepareAsync(chosen)  # sends only
    fm.WirelessEndpointsPrepare(chosen)       # collects the answer
    print("Scenario prepared")
    start = fm.WirelessEndpointsStart(chosen)
    print(f"Scenario starts in {(start - time.time_ns()) / 1e9:.1f} s")
    deadline = time.monotonic() + 30
    while endpoint.StatusGet() != flumen.DeviceStatus_Running and time.monotonic() < deadline:
        time.sleep(0.2)
    print(f"State: {STATES[endpoint.StatusGet()]}")
    report_download(download)
    report_samples(endpoint, monitor)

    endpoint.Lock(False)
    # Destroys the endpoint objects on the Rallyhub and closes the connection.
    fm.RallyhubRemove(rallyhub)
    return 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("host", nargs="?", default="127.0.0.1", help="Rallyhub (default 127.0.0.1)")
    parser.add_argument("port", nargs="?", type=int, default=9101, help="TCP port (default 9101)")
    parser.add_argument("--http-server", default="10.20.0.1:80",
                        help="the HTTP server the endpoint downloads from (default 10.20.0.1:80)")
    args = parser.parse_args(argv)
    try:
        return run(args.host, args.port, args.http_server)
    except flumen.RallyhubUnreachable as error:
        print(f"Cannot use the Rallyhub at {args.host}:{args.port}: {error}", file=sys.stderr)
        return 1
    except flumen.FlumenAPIException as error:
        print(f"The Rallyhub refused a request: {error}", file=sys.stderr)
        return 1
    finally:
        flumen.Flumen.DestroyInstance()


if __name__ == "__main__":
    sys.exit(main())
