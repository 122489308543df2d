#!/usr/bin/env python3
"""TCP tunnel: a local connection carried through a test port to an echo peer.

    python3 examples/tcp_tunnel.py SERVER      (HOST:PORT or HOST PORT)

The program starts a small echo peer on 127.0.0.1, makes a port on the test
server's first test interface and a tunnel on it that listens on a free local
port of 127.0.0.1 and connects, through the port, to the echo peer. It then
connects to the tunnel, sends 1 MiB, reads it back, checks that it came back
intact and prints how long the round trip took. It exits with 0 on success and
1 when the server cannot be used or the data did not come back.
"""
import example_support  # noqa: I001  (first: it guards the start-up against Ctrl-C)

import argparse
import socket
import sys
import threading
import time

from flumenll import flumen

LOOPBACK = "127.0.0.1"
SIZE = 1 << 20


def start_echo_peer():
    """A loopback listener that echoes every connection; its port."""
    listener = socket.create_server((LOOPBACK, 0))

    def serve():
        while True:
            try:
                conn, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=echo, args=(conn,), daemon=True).start()

    def echo(conn):
        with conn:
            try:
                while data := conn.recv(65536):
                    conn.sendall(data)
            except ConnectionResetError:
                pass  # the tunnel stopped while the connection was open

    threading.Thread(target=serve, daemon=True).start()
    return listener


def start_on_a_free_port(tunnel, attempts=5):
    """Starts the tunnel on a local port that was free a moment before, and
    returns it. Another program may take that port before the tunnel binds
    it, so a taken port ("bind: ...") is given up for another."""
    for attempt in range(1, attempts + 1):
        with socket.socket() as probe:
            probe.bind((LOOPBACK, 0))
            local_port = probe.getsockname()[1]
        tunnel.LocalPortSet(local_port)
        try:
            tunnel.Start()
            return local_port
        except flumen.ConfigError as error:
            if attempt == attempts or "bind: " not in str(error):
                raise


def receive_exactly(conn, count):
    data = bytearray()
    while len(data) < count:
        chunk = conn.recv(count - len(data))
        if not chunk:
            break
        data += chunk
    return bytes(data)


def run(host, tcp_port):
    peer = start_echo_peer()
    fm = flumen.FM()
    try:
        server = example_support.connect(host, tcp_port)
        port = server.PortCreate(server.InterfaceNamesGet()[0])
        tunnel = port.TunnelTcpAdd()
        tunnel.RemoteAddressSet(LOOPBACK)
        tunnel.RemotePortSet(peer.getsockname()[1])
        local_port = start_on_a_free_port(tunnel)
        payload = bytes(range(256)) * (SIZE // 256)
        started = time.monotonic()
        with socket.create_connection((LOOPBACK, local_port), timeout=30) as conn:
            conn.sendall(payload)
            echoed = receive_exactly(conn, len(payload))
        elapsed = time.monotonic() - started
        tunnel.Stop()
        if echoed != payload:
            raise ConnectionError(f"{len(echoed)} of {len(payload)} bytes came back intact")
        print(f"{len(payload)} bytes went through the tunnel on 127.0.0.1:{local_port} to the echo peer "
              f"and back intact in {elapsed * 1000:.0f} ms")
    finally:
        fm.ServerRemoveAll()
        peer.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments = example_support.parse_arguments(parser)
    return example_support.run(run, *arguments.servers[0], failure="cannot run the tunnel")


if __name__ == "__main__":
    sys.exit(main())
