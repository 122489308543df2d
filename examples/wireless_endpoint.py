#!/usr/bin/env python3
"""Wireless endpoint: lock devices of a Rallyhub, describe one, run a download and UDP between two in a scenario.

    python3 examples/wireless_endpoint.py [SERVER] [--http-server ADDRESS[:PORT]]
                   (SERVER: HOST:PORT or HOST PORT; default 127.0.0.1 9101, HTTP server 10.20.0.1:80)

The program connects to the Rallyhub, lists its devices, takes the first one,
locks it, prints its device and network information, gives the endpoint an
HTTP download (2 MB at 1 MB/s from the HTTP server given) and a monitor of its
network interfaces, and a UDP stream of time-stamped frames to the second
device when there is one, which counts them with a basic trigger and measures
their latency. It prepares the scenario (sending the requests first and
collecting the answers afterwards, as one does for many endpoints), starts it
through the root at a common start time, follows the first device's state
until it runs, the download until it ends and the stream until it has sent its
frames, prints the download's status and byte count, the monitor's samples,
what was sent and received and the latency, releases the locks and
disconnects. It exits with 0 on
success and 1 when the Rallyhub or the device cannot be used.
"""
import example_support  # noqa: I001  (first: it guards the start-up against Ctrl-C)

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


FRAMES = 20
GAP_NS = 50_000_000  # 20 frames per second


def add_traffic(sender, receiver):
    """A stream of FRAMES time-stamped UDP frames from `sender` to `receiver`, a
    trigger on `receiver` that counts them and a receiver of their latency;
    returns the three."""
    stream = sender.TxStreamAdd()
    frame = stream.FrameAdd()
    frame.PayloadSet("00" * 64)
    frame.FrameTagTimeGet().Enable(True)
    stream.DestinationAddressSet(receiver.DeviceInfoGet().NetworkInfoGet().IPv4Get())
    stream.SourcePortSet(4000)
    stream.DestinationPortSet(5000)
    stream.NumberOfFramesSet(FRAMES)
    stream.InterFrameGapSet(GAP_NS)
    trigger = receiver.RxTriggerBasicAdd()
    trigger.FilterSourceAddressSet(sender.DeviceInfoGet().NetworkInfoGet().IPv4Get())
    trigger.FilterUdpSourcePortSet(4000)
    trigger.FilterUdpDestinationPortSet(5000)
    latency = receiver.RxLatencyBasicAdd()
    latency.FilterUdpDestinationPortSet(5000)
    return stream, trigger, latency


def report(rallyhub, stream, trigger, latency, wait_s):
    """Waits until the stream has sent everything (at most `wait_s`) and prints the counters."""
    received = trigger.ResultGet()
    measured = latency.ResultGet()
    deadline = time.monotonic() + wait_s
    while True:
        rallyhub.ResultsRefreshAll()
        sent = stream.ResultGet().PacketCountGet()
        if sent >= FRAMES or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    print(f"Sent {sent} frame(s), {stream.ResultGet().ByteCountGet()} bytes")
    print(f"Received {received.PacketCountGet()} frame(s) matching{trigger.FilterGet()}")
    print(f"Latency of {measured.PacketCountGet()} frame(s): minimum {measured.LatencyMinimumGet() / 1e6:.3f} ms, "
          f"average {measured.LatencyAverageGet() / 1e6:.3f} ms, maximum {measured.LatencyMaximumGet() / 1e6:.3f} ms")


def run(host, tcp_port, http_server):
    fm = flumen.FM()
    rallyhub = example_support.connect_rallyhub(host, tcp_port)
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
    stream = None
    if len(endpoints) > 1:
        peer = endpoints[1]
        peer.Lock(True)
        stream, trigger, latency = add_traffic(endpoint, peer)
        print(f"Stream to {stream.DestinationAddressGet()}:{stream.DestinationPortGet()}")
        chosen.append(peer)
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
    if stream is not None:
        report(rallyhub, stream, trigger, latency, wait_s=FRAMES * GAP_NS / 1e9 + 5)

    for locked in chosen:
        locked.Lock(False)
    # Destroys the endpoint objects on the Rallyhub and closes the connection.
    fm.RallyhubRemove(rallyhub)
    return 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--http-server", default="10.20.0.1:80",
                        help="the HTTP server the endpoint downloads from (default 10.20.0.1:80)")
    args = example_support.parse_arguments(parser, argv, kind="Rallyhub", default_port=example_support.RALLYHUB_PORT,
                                           default_host="127.0.0.1")
    return example_support.run(run, *args.servers[0], args.http_server, failure="the Rallyhub refused a request")


if __name__ == "__main__":
    sys.exit(main())
