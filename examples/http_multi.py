#!/usr/bin/env python3
"""Multi-session HTTP: 20 concurrent 1 MB GETs from one port to another.

    python3 examples/http_multi.py SERVER      (HOST:PORT or HOST PORT)

On the test server the program makes two ports on its first two test
interfaces with the IPv4 addresses 10.0.0.1 and 10.0.0.2, starts a
multi-session HTTP server on the second port (TCP port 80), and lets a
multi-session HTTP client on the first port keep 20 GETs of 1 MB each running
against it for 10 seconds. When the flow has finished it prints the sessions,
connections and speeds of both sides and the rate of every interval of the
client's history. It exits with 0 on success and 1 when the server cannot be
used or the flow does not finish in time.
"""
import example_support  # noqa: I001  (first: it guards the start-up against Ctrl-C)

import argparse
import sys
import time

from flumenll import flumen

REQUESTS = 20
SESSION_SIZE = 1_000_000
SECOND_NS = 1_000_000_000
DURATION_NS = 10 * SECOND_NS
# How long to wait for the flow to finish, in seconds of this host's clock.
FINISH_TIMEOUT_S = 120


def port_with_address(server, interface, number):
    port = server.PortCreate(interface)
    port.Layer2EthIISet().MacSet(f"02:00:00:00:00:0{number}")
    port.Layer3IPv4Set().IpSet(f"10.0.0.{number}/24")
    return port


def summary(side, snapshot):
    snapshot.Refresh()
    return (f"  {side}: {snapshot.SessionsFinishedGet()} sessions finished, "
            f"{snapshot.ConnectionsEstablishedGet()} of {snapshot.ConnectionsAttemptedGet()} connections "
            f"established, received {snapshot.RxByteCountGet()} bytes at {snapshot.RxSpeedGet().MbpsGet():.1f} "
            f"Mbit/s, sent {snapshot.TxByteCountGet()} bytes at {snapshot.TxSpeedGet().MbpsGet():.1f} Mbit/s")


def wait_until_finished(client):
    deadline = time.monotonic() + FINISH_TIMEOUT_S
    while not client.FinishedGet():
        if time.monotonic() > deadline:
            raise TimeoutError("the flow did not finish in time")
        time.sleep(0.05)


def run(host, tcp_port):
    fm = flumen.FM()
    server = example_support.connect(host, tcp_port)
    names = server.InterfaceNamesGet()
    port_a, port_b = port_with_address(server, names[0], 1), port_with_address(server, names[1], 2)

    multi_server = port_b.ProtocolHttpMultiServerAdd()
    multi_server.PortSet(80)
    multi_server.Start()

    client = port_a.ProtocolHttpMultiClientAdd()
    client.RemoteAddressSet("10.0.0.2")
    client.RemotePortSet(80)
    client.HttpMethodSet(flumen.HTTPRequestMethod_Get)
    client.MaximumConcurrentRequestsSet(REQUESTS)
    client.SessionSizeSet(SESSION_SIZE)
    client.DurationSet(DURATION_NS)
    client.SamplingIntervalDurationSet(SECOND_NS)
    client.SamplingBufferLengthSet(60)
    # Sampling begins with the first look at the history: now, with the flow.
    history = client.ResultHistoryGet()
    client.Start()
    wait_until_finished(client)

    print(f"{REQUESTS} concurrent GETs of {SESSION_SIZE} bytes for {DURATION_NS // SECOND_NS} s: "
          f"{flumen.ConvertHTTPMultiClientStatusToString(client.StatusGet())}")
    print(summary(f"client on {names[0]}", client.ResultGet()))
    print(summary(f"server on {names[1]}", multi_server.ResultGet()))
    history.Refresh()
    intervals = history.IntervalGet()
    first = intervals[0].TimestampGet()
    print("Received per interval:")
    for sample in intervals:
        offset = sample.TimestampGet() - first
        if offset >= DURATION_NS:
            break
        rate = sample.RxByteCountGet() * 8 * SECOND_NS / sample.IntervalDurationGet() / 1e6
        print(f"  {offset // SECOND_NS:2d} s: {sample.RxByteCountGet()} bytes, {rate:.1f} Mbit/s")
    fm.ServerRemoveAll()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments = example_support.parse_arguments(parser)
    return example_support.run(run, *arguments.servers[0], failure="cannot run the flow")


if __name__ == "__main__":
    sys.exit(main())
