#!/usr/bin/env python3
"""Quick start: connect to a test server and drive two ports.

    python3 examples/quickstart.py [SERVER]      (HOST:PORT or HOST PORT; default 127.0.0.1 9002)

The program connects to the server, lists its physical and test interfaces,
creates a port on each of the first two test interfaces, reads and sets their
maximum frame size (MDL), gives them MAC and IPv4 addresses and lets each
resolve the other's by ARP, starts and stops both ports with one request, sends
100 frames from the first port to a basic trigger on the second, refreshes the
stream's and the trigger's counters with one request and prints what was sent,
received and lost, and prints the server's description. It exits with 0 on
success and 1 when the server cannot be used.
"""
import example_support  # noqa: I001  (first: it guards the start-up against Ctrl-C)

import argparse
import sys
import time

from flumenll import flumen

# The maximum frame size the example asks for, in bytes (a jumbo frame);
# a port whose maximum is lower gets its maximum.
WANTED_MDL = 9000
# The MAC and IPv4 addresses of the two ports, in slash notation.
ADDRESSES = [("02:00:00:00:00:01", "10.0.0.1/24"), ("02:00:00:00:00:02", "10.0.0.2/24")]

# The traffic: 100 frames of 60 bytes, 1 ms apart, to 02:00:00:00:00:02.
FRAMES = 100
GAP_NS = 1000000
FRAME = "02 00 00 00 00 02  02 00 00 00 00 01  88 b5"
# How long to wait for the stream to finish, in seconds.
SEND_TIMEOUT = 30


def list_interfaces(server):
    print("Physical interfaces:")
    for physical in server.PhysicalInterfacesGet():
        kind = flumen.ConvertPhysicalInterfaceTypeToString(physical.TypeGet())
        print(f"  {physical.NameGet():<12} {kind:<9} {physical.MacAddressGet()}  "
              f"{physical.VendorNameGet()} {physical.ProductNameGet()}, "
              f"{physical.FlumenInterfaceCountGet()} test interface(s)")
    print("Test interfaces:")
    for physical in server.PhysicalInterfacesGet():
        for interface in physical.FlumenInterfaceGet():
            print(f"  {interface.NameGet():<12} {interface.SpeedGet() // 1000000} Mbit/s")


def configure(port):
    maximum = port.MDLMaximumGet()
    before = port.MDLGet()
    port.MDLSet(min(WANTED_MDL, maximum))
    print(f"  port on {port.InterfaceNameGet():<12} MDL {before} -> {port.MDLGet()} (maximum {maximum})")


def give_addresses(ports):
    print("Addresses:")
    for port, (mac, ip) in zip(ports, ADDRESSES):
        port.Layer2EthIISet().MacSet(mac)
        port.Layer3IPv4Set().IpSet(ip)
        print(f"  port on {port.InterfaceNameGet():<12} MAC {mac}  IPv4 {ip}")
    for port, peer in zip(ports, reversed(list(ports))):
        ipv4 = port.Layer3IPv4Get()
        target = peer.Layer3IPv4Get().IpGet()
        try:
            print(f"  {ipv4.IpGet()} resolves {target} to {ipv4.ProtocolArp(target)}")
        except flumen.AddressResolutionFailed as error:
            # Not fatal: the peer may simply not be on the same link.
            print(f"  {ipv4.IpGet()} cannot resolve {target}: {error}")


def send_frames(sender, receiver):
    # The trigger counts the frames from the sender's address that arrive from now on.
    trigger = receiver.RxTriggerBasicAdd()
    trigger.FilterSet(f"ether src {ADDRESSES[0][0]}")
    stream = sender.TxStreamAdd()
    stream.FrameAdd().BytesSet(FRAME)  # padded to 60 bytes
    stream.NumberOfFramesSet(FRAMES)
    stream.InterFrameGapSet(GAP_NS)
    stream.Start()
    status = stream.StatusGet()
    deadline = time.monotonic() + SEND_TIMEOUT
    while status.StatusGet() != flumen.StreamRuntimeStatus_transmit_status_INACTIVE:
        if time.monotonic() > deadline:
            print("The stream did not finish in time.", file=sys.stderr)
            return 1
        time.sleep(0.05)
        status.Refresh()
    sent = stream.ResultGet()
    counted = trigger.ResultGet()
    results = flumen.AbstractRefreshableResultList()
    results.append(sent)
    results.append(counted)
    flumen.FM().ResultsRefresh(results)  # both snapshots, one request per kind
    transmitted, received = sent.PacketCountGet(), counted.PacketCountGet()
    print(f"Stream on {sender.InterfaceNameGet()}: {transmitted} frames, {sent.ByteCountGet()} bytes sent")
    print(f"Trigger on {receiver.InterfaceNameGet()}: {received} frames, {counted.ByteCountGet()} bytes received")
    print(f"Lost: {transmitted - received} frames")
    arrived = receiver.ResultGet().RxAllGet()
    print(f"Port on {receiver.InterfaceNameGet()}: {arrived.PacketCountGet()} frames received")
    return 0


def run(host, tcp_port):
    fm = flumen.FM()
    server = example_support.connect(host, tcp_port)
    print(f"Connected to {host}:{tcp_port}, client library {fm.APIVersionGet()}")
    list_interfaces(server)

    names = list(server.InterfaceNamesGet())
    if len(names) < 2:
        print("The server has fewer than two test interfaces.", file=sys.stderr)
        return 1
    ports = flumen.FlumenPortList()
    for name in names[:2]:
        ports.append(server.PortCreate(name))
    print("Ports:")
    for port in ports:
        configure(port)
    give_addresses(ports)

    fm.PortsStart(ports)  # one request per server
    print("Ports started")
    fm.PortsStop(ports)
    print("Ports stopped")
    if send_frames(ports[0], ports[1]):
        return 1

    print(server.DescriptionGet())
    # Destroys the ports on the server and closes the connection.
    fm.ServerRemove(server)
    return 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments = example_support.parse_arguments(parser, argv, default_host="127.0.0.1")
    return example_support.run(run, *arguments.servers[0], failure="the server refused a request")


if __name__ == "__main__":
    sys.exit(main())
