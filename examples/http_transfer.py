#!/usr/bin/env python3
"""HTTP transfer: a 10 MB GET from one port to an HTTP server on another.

    python3 examples/http_transfer.py SERVER      (HOST:PORT or HOST PORT)

On the test server the program makes two ports on its first two test
interfaces with the IPv4 addresses 10.0.0.1 and 10.0.0.2, starts an HTTP
server on the second port (TCP port 80), lets an HTTP client on the first port
GET 10 MB from it, waits until the request has finished and prints what each
side sent and received, the speed of the payload, the TCP view of the
client's connection (state, congestion avoidance, segments and round trip),
and then how the transfer developed: the bytes the client received in each
20 ms interval of its session's history and their rate. It exits with 0 on
success and 1 when the server cannot be used or the request fails.
"""
import example_support  # noqa: I001  (first: it guards the start-up against Ctrl-C)

import argparse
import sys

from flumenll import flumen

SIZE = 10_000_000
SECOND_NS = 1_000_000_000
INTERVAL_NS = 20_000_000
FINISH_TIMEOUT_NS = 60 * SECOND_NS


def port_with_address(server, interface, number):
    port = server.PortCreate(interface)
    port.Layer2EthIISet().MacSet(f"02:00:00:00:00:0{number}")
    port.Layer3IPv4Set().IpSet(f"10.0.0.{number}/24")
    return port


def totals(side, snapshot):
    snapshot.Refresh()
    speed = snapshot.AverageDataSpeedGet()
    return (f"  {side}: sent {snapshot.TxByteCountTotalGet()} bytes "
            f"({snapshot.TxByteCountHeaderGet()} header), received {snapshot.RxByteCountTotalGet()} bytes "
            f"({snapshot.RxByteCountHeaderGet()} header), payload at {speed.MbpsGet():.1f} Mbit/s")


def intervals(history):
    history.Refresh()
    samples = history.IntervalGet()
    lines = [f"  client's history: {len(samples)} intervals of {history.SamplingIntervalDurationGet() // 1_000_000} ms"]
    start = samples[0].TimestampGet() if samples else 0
    for sample in samples:
        lines.append(f"    at {(sample.TimestampGet() - start) / 1e6:6.1f} ms: received {sample.RxByteCountTotalGet()} "
                     f"bytes at {sample.RxByteCountRateGet().MbpsGet():.1f} Mbit/s")
    return "\n".join(lines)
def tcp_view(session):
    tcp = session.TcpSessionInfoGet()
    counters = tcp.ResultGet()
    counters.Refresh()
    return (f"  TCP of the client: {flumen.ConvertTCPConnectionStateToString(tcp.ConnectionStateGet())}, "
            f"{flumen.ConvertTCPCongestionAvoidanceAlgorithmToString(tcp.CongestionAvoidanceAlgorithmGet())}, "
            f"segment size {tcp.MaximumSegmentSizeGet()}, {counters.TxSegmentCountTotalGet()} segments sent, "
            f"{counters.RxSegmentCountTotalGet()} received, {counters.RetransmissionCountTotalGet()} retransmitted, "
            f"round trip {counters.RoundTripTimeAverageGet() / 1e6:.2f} ms")


def run(host, tcp_port):
    fm = flumen.FM()
    server = example_support.connect(host, tcp_port)
    names = server.InterfaceNamesGet()
    port_a, port_b = port_with_address(server, names[0], 1), port_with_address(server, names[1], 2)

    http_server = port_b.ProtocolHttpServerAdd()
    http_server.PortSet(80)
    http_server.Start()

    client = port_a.ProtocolHttpClientAdd()
    client.RemoteAddressSet("10.0.0.2")
    client.RemotePortSet(80)
    client.HttpMethodSet(flumen.HTTPRequestMethod_Get)
    client.RequestSizeSet(SIZE)
    # Sampling starts with the history's first fetch, just before the request.
    history = client.ResultHistoryGet()
    history.SamplingBufferLengthSet(1000)
    history.SamplingIntervalDurationSet(INTERVAL_NS)
    history.Refresh()
    client.RequestStart()
    if not client.WaitUntilFinished(FINISH_TIMEOUT_NS):
        raise TimeoutError("the request did not finish in time")
    print(f"GET of {client.RequestSizeGet()} bytes from {client.RequestUriGet()}: "
          f"{flumen.ConvertHTTPRequestStatusToString(client.RequestStatusGet())}")
    print(totals(f"client on {names[0]}", client.ResultGet()))
    print(totals(f"server on {names[1]}", http_server.ResultGet(client.ServerClientIdGet())))
    print(tcp_view(client.HttpSessionInfoGet()))
    print(intervals(history))
    fm.ServerRemoveAll()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments = example_support.parse_arguments(parser)
    return example_support.run(run, *arguments.servers[0], failure="cannot run the transfer")


if __name__ == "__main__":
    sys.exit(main())
