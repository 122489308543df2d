#!/usr/bin/env python3
"""PPPoE: start a session with PAP and IPCP on one port, print it, terminate it.

    FLUMEN_PAP_PASSWORD=... python3 examples/pppoe.py [SERVER] [--peer-id ID] [--service NAME]
                            (SERVER: HOST:PORT or HOST PORT; default 127.0.0.1 9002)

The program connects to the server (default 127.0.0.1 9002), creates a port on
the first test interface, gives it an Ethernet layer with a MAC address and a
PPPoE client whose PPP link authenticates with PAP (the peer id from the
command line, the password from the environment variable FLUMEN_PAP_PASSWORD,
never from the command line, where other users could read it; unset, an empty
password, which the program says on standard error) and asks the peer for an
IPv4 address by IPCP. It starts the session, prints the session id,
the client's state and the negotiated addresses, then terminates the session.
It exits with 0 on success and 1 when the server cannot be used or refuses
the session.
"""
import example_support  # noqa: I001  (first: it guards the start-up against Ctrl-C)

import argparse
import os
import sys

from flumenll import flumen

MAC = "02:00:00:00:01:01"


def pap_password():
    password = os.environ.get("FLUMEN_PAP_PASSWORD")
    if password is None:
        print("FLUMEN_PAP_PASSWORD is not set: PAP uses an empty password", file=sys.stderr)
    return password or ""


def run(host, tcp_port, peer_id, service, password):
    server = example_support.connect(host, tcp_port)
    names = server.InterfaceNamesGet()
    if not names:
        print("The server has no test interface", file=sys.stderr)
        return 1
    port = server.PortCreate(names[0])
    port.Layer2EthIISet().MacSet(MAC)

    client = port.Layer25PPPoEAdd()
    if service:
        client.ServiceNameSet(service)
    ppp = client.PppGet()
    pap = ppp.AuthProtocolPapAdd()
    pap.PeerIDSet(peer_id)
    pap.PasswordSet(password)
    ipcp = ppp.NcpIpcpAdd()
    ipcp.IpAddressPeerProvided()

    print(f"PPPoE client on {port.InterfaceNameGet()}: {flumen.ConvertPPPoEStatusToString(client.StatusGet())}")
    session = client.Start()
    print(f"Session {session} {flumen.ConvertPPPoEStatusToString(client.StatusGet())}")
    print(f"  IPCP local {ipcp.IpAddressGet()}, peer {ipcp.IpAddressRemoteGet()}")
    print(client.DescriptionGet())
    client.Terminate()
    print(f"Session {client.SessionIdGet()} {flumen.ConvertPPPoEStatusToString(client.StatusGet())}")
    return 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--peer-id", default="flumen", help="PAP peer id (default flumen)")
    parser.add_argument("--service", default="", help="PPPoE service name (default: any)")
    args = example_support.parse_arguments(parser, argv, default_host="127.0.0.1")
    return example_support.run(run, *args.servers[0], args.peer_id, args.service, pap_password(),
                               failure="the server refused a request")


if __name__ == "__main__":
    sys.exit(main())
