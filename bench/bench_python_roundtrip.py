#!/usr/bin/env python3
"""Setter round trips from Python beside a raw Python socket ping-pong, in one
run, and the CPU time that an idle connected client spends.

    python3 bench/bench_python_roundtrip.py [BUILD_DIR] [--idle SECONDS]

- raw: blocking send and receive of 48-byte frames over loopback TCP against
  an echo peer in a process of its own: the floor a Python program could reach.
- raw, looking first: the same, but the client looks for the reply without
  blocking for up to 50 us before it blocks, as the library's caller does: the
  floor to compare the setter with.
- setter: `port.MDLSet(...)` against flumen-simserver, each call a request and
  its reply over the client's connection.
- idle: the process's CPU time while a connected client waits for nothing
  (default 10 s); it must stay near zero.

BUILD_DIR (default: $FLUMEN_BUILD_DIR or build) must hold the build-tree
package and flumen-simserver. The three alternate, best of five each.
"""
import argparse
import multiprocessing
import socket
import time

import benchsupport

FRAME = 48
CALLS = 20_000
# How long the library's caller looks for a reply before it sleeps.
REPLY_SPIN = 50e-6


def echo_peer(ready):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    ready.send(listener.getsockname()[1])
    connection, _ = listener.accept()
    connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    buffer = bytearray(FRAME)
    view = memoryview(buffer)
    while True:
        got = 0
        while got < FRAME:
            n = connection.recv_into(view[got:])
            if n == 0:
                return
            got += n
        connection.sendall(buffer)


def raw_rate(connection):
    frame = bytes(FRAME)
    buffer = bytearray(FRAME)
    view = memoryview(buffer)
    start = time.perf_counter()
    for _ in range(CALLS):
        connection.sendall(frame)
        got = 0
        while got < FRAME:
            got += connection.recv_into(view[got:])
    return CALLS / (time.perf_counter() - start)


def raw_looking_rate(connection):
    frame = bytes(FRAME)
    buffer = bytearray(FRAME)
    view = memoryview(buffer)
    clock = time.perf_counter
    dontwait = socket.MSG_DONTWAIT
    start = clock()
    for _ in range(CALLS):
        connection.sendall(frame)
        got = 0
        until = clock() + REPLY_SPIN
        while got < FRAME:
            try:
                got += connection.recv_into(view[got:], 0, dontwait)
            except BlockingIOError:
                if clock() >= until:
                    while got < FRAME:
                        got += connection.recv_into(view[got:])
    return CALLS / (clock() - start)


def setter_rate(port):
    start = time.perf_counter()
    for i in range(CALLS):
        port.MDLSet(1518 + (i & 1))
    return CALLS / (time.perf_counter() - start)


def idle_cpu(seconds):
    before = time.process_time()
    time.sleep(seconds)
    return time.process_time() - before


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?")
    parser.add_argument("--idle", type=float, default=10.0, help="seconds of the idle measurement")
    args = parser.parse_args()
    build_dir = benchsupport.build_dir(args.build_dir)
    flumen, SimServer = benchsupport.load(build_dir)

    parent, child = multiprocessing.Pipe()
    peer = multiprocessing.Process(target=echo_peer, args=(child,), daemon=True)
    peer.start()
    connection = socket.create_connection(("127.0.0.1", parent.recv()))
    connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    with SimServer(build_dir) as sim:
        fm = flumen.FM()
        port = fm.ServerAdd("127.0.0.1", sim.port).PortCreate("trunk-1-1")
        raw = looking = setter = 0.0
        for _ in range(5):
            raw = max(raw, raw_rate(connection))
            looking = max(looking, raw_looking_rate(connection))
            setter = max(setter, setter_rate(port))
        idle = idle_cpu(args.idle)
        fm.ServerRemoveAll()
    connection.close()
    peer.join(timeout=5)

    print(f"raw Python socket ping-pong ({FRAME}-byte frames), blocking:         {raw:10.0f} round trips/s")
    print(f"raw Python socket ping-pong ({FRAME}-byte frames), 50 us look first: {looking:10.0f} round trips/s")
    print(f"port.MDLSet round trip:                                             {setter:10.0f} calls/s")
    print(f"setter / raw blocking:                                              {setter / raw:10.2f}")
    print(f"setter / raw looking first:                                         {setter / looking:10.2f}   (goal: 0.70 or more)")
    print(f"CPU of an idle connected client over {args.idle:.0f} s:                           {idle * 1e3:10.1f} ms")


if __name__ == "__main__":
    main()
