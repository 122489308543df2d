#!/usr/bin/env python3
"""Ping and multicast membership on one test server.

    python3 examples/ping_and_multicast.py SERVER      (HOST:PORT or HOST PORT)

The program makes two ports with IPv4 addresses, pings the second from the
first with a short echo loop, reads the echo counters of the session in one
ResultsRefresh, and then lets the first port join a multicast group (IGMPv2)
and listen to another with a source filter (IGMPv3). It exits with 0 on
success and 1 when the server cannot be used.
"""
import example_support  # noqa: I001  (first: it guards the start-up against Ctrl-C)

import argparse
import sys
import time

from flumenll import flumen

PINGS = 3
INTERVAL_NS = 100_000_000
TIMEOUT = 30


def ipv4_port(server, interface, number):
    port = server.PortCreate(interface)
    port.Layer2EthIISet().MacSet(f"02:00:00:00:00:0{number}")
    port.Layer3IPv4Set().IpSet(f"10.0.0.{number}/24")
    return port


def ping(pinger, destination):
    session = pinger.Layer3IPv4Get().ProtocolIcmpGet().SessionAdd()
    session.RemoteAddressSet(destination)
    session.EchoLoopIntervalSet(INTERVAL_NS)
    session.EchoLoopCountSet(PINGS)
    session.EchoLoopStart()
    counters = session.SessionInfoGet()
    results = flumen.AbstractRefreshableResultList()
    results.append(counters)
    deadline = time.monotonic() + TIMEOUT
    while counters.TxEchoRequestsGet() < PINGS:
        if time.monotonic() > deadline:
            raise TimeoutError("the echo loop did not finish in time")
        time.sleep(0.05)
        flumen.FM().ResultsRefresh(results)
    print(f"ping {destination} (identifier {session.IdentifierGet()}): {counters.TxEchoRequestsGet()} requests, "
          f"{counters.RxEchoRepliesGet()} replies")


def join_groups(port):
    igmp = port.Layer3IPv4Get().ProtocolIgmpGet()
    member = igmp.SessionV2Add("239.1.1.1")
    member.Join()
    print(f"joined {member.MulticastAddressGet()} with IGMPv{member.VersionGet()}")
    listener = igmp.SessionV3Add("232.1.1.1")
    sources = flumen.StringList()
    sources.append("10.0.0.2")
    listener.MulticastListen(flumen.MulticastSourceFilter_Include, sources)
    print(f"listening to {listener.MulticastAddressGet()}: "
          f"{flumen.MulticastFilterToString(listener.SourceFilterModeGet())} {', '.join(listener.SourceListGet())}")


def run(host, port):
    server = example_support.connect(host, port)
    names = server.InterfaceNamesGet()
    pinger, target = ipv4_port(server, names[0], 1), ipv4_port(server, names[1], 2)
    ping(pinger, "10.0.0.2")
    join_groups(pinger)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments = example_support.parse_arguments(parser)
    return example_support.run(run, *arguments.servers[0], failure="cannot ping or join")


if __name__ == "__main__":
    sys.exit(main())
