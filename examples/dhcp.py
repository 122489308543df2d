#!/usr/bin/env python3
"""DHCP: a port obtains its IPv4 address from the DHCP server on its link.

    python3 examples/dhcp.py [SERVER [INTERFACE]]   (SERVER: HOST:PORT or HOST PORT; default 127.0.0.1 9002 trunk-1-1)

The program connects to the test server, makes a port on the test interface
with a MAC address and an IPv4 layer 3, lets the port's DHCP client obtain the
address (retransmitting after 2 s, at most 3 times), prints the address, the
lease and the description of the DHCP client, and releases the address. It
exits with 0 on success and 1 when the server cannot be used or DHCP fails.
"""
import example_support  # noqa: I001  (first: it guards the start-up against Ctrl-C)

import argparse
import sys

from flumenll import flumen

MAC = "02:00:00:00:00:01"
SECOND = 1_000_000_000


def run(host, port, interface):
    server = example_support.connect(host, port)
    test_port = server.PortCreate(interface)
    test_port.Layer2EthIISet().MacSet(MAC)
    ipv4 = test_port.Layer3IPv4Set()

    dhcp = ipv4.ProtocolDhcpGet()
    dhcp.RetransmissionPolicySet(flumen.RetransmissionPolicy_FixedTiming)
    dhcp.DiscoverInitialTimeoutSet(2 * SECOND)
    dhcp.DiscoverMaxRetriesSet(3)
    dhcp.Perform()

    info = dhcp.DHCPv4SessionInfoGet()
    print(f"{interface}: obtained {ipv4.IpGet()} netmask {ipv4.NetmaskGet()} from {info.DHCPServerAddrGet()}, "
          f"lease {info.LeaseTimeGet() // SECOND} s, {info.TxGet()} messages sent, {info.RxGet()} received")
    print(dhcp.DescriptionGet(), end="")
    dhcp.Release()
    print(f"{interface}: released, address now {ipv4.IpGet()}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments = example_support.parse_arguments(parser, default_host="127.0.0.1",
                                                then="the test interface (default trunk-1-1)")
    return example_support.run(run, *arguments.servers[0], arguments.then or "trunk-1-1",
                               failure="DHCP did not succeed")


if __name__ == "__main__":
    sys.exit(main())
