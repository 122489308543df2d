#!/usr/bin/env python3
"""A TCP tunnel against flumen-simserver, in one run:

1. 64 MiB through the tunnel to a loopback sink, beside the same 64 MiB
   copied directly over loopback (the best of three runs each way);
2. SESSIONS connections at once, each echoing 2 MiB through the tunnel;
3. SESSIONS connections streaming both ways for a while: what each way
   carries, how long a call to the same server takes meanwhile, how much this
   process grows; then Stop: what the remote peers still receive after it and
   when their connections end.

    python3 bench/bench_tcp_tunnel.py [BUILD_DIR] [MIB] [SESSIONS] [zeros|random]

BUILD_DIR (default: $FLUMEN_BUILD_DIR or build) must hold the build-tree
package and flumen-simserver. What the peers send: zeros (the default), which
the RPC connection's compression shrinks to almost nothing, or random bytes,
which it cannot shrink and which cost it the most time. The tunnel's path is local peer -> tunnel ->
RPC connection -> stand-in's socket -> remote peer. The peers of 2 and 3 run
in a process of their own, so that this one holds only the library.
"""
import multiprocessing
import os
import pathlib
import selectors
import socket
import statistics
import sys
import threading
import time

import benchsupport

LOOPBACK = "127.0.0.1"
CHUNK = 1 << 20
ECHOED = 2 << 20
STREAMING_SECONDS = 8
CALL_PERIOD = 0.2


def block(data):
    """CHUNK bytes of the kind asked for."""
    return os.urandom(CHUNK) if data == "random" else bytes(CHUNK)


class Sink:
    """A loopback listener that reads every connection to its end and tells how much it read."""

    def __init__(self):
        self.listener = socket.create_server((LOOPBACK, 0))
        self.port = self.listener.getsockname()[1]
        self.done = threading.Event()
        self.received = 0
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            with conn:
                total = 0
                while data := conn.recv(CHUNK):
                    total += len(data)
            self.received = total
            self.done.set()

    def copy(self, port, size, data):
        """Sends `size` bytes to `port` and waits until the sink has read them all."""
        self.done.clear()
        sent = block(data)
        with socket.create_connection((LOOPBACK, port)) as conn:
            for _ in range(size // CHUNK):
                conn.sendall(sent)
            conn.shutdown(socket.SHUT_WR)
            self.done.wait(300)
            conn.recv(1)
        if self.received != size:
            raise RuntimeError(f"the sink read {self.received} of {size} bytes")


# ---- the peers' process ------------------------------------------------------

class Peer:
    """One end of a connection in the peers' event loop. `to_send`: the bytes it still has to send,
    None for no end; `received`: what it read; `ended`: "end" or "reset" once its connection ended."""

    def __init__(self, conn, remote, to_send):
        conn.setblocking(False)
        self.conn, self.remote, self.to_send = conn, remote, to_send
        self.received = 0
        self.read_end = False
        self.shut = False
        self.ended = None
        self.ended_at = None


def run_peers(control, sessions, echo, data):
    """The local and remote peers of `sessions` connections, driven by `control` (a pipe).

    echo: each local peer sends ECHOED bytes and ends its stream, each remote peer echoes what it
    reads, and the answer is the time until every local peer has read them all back.
    Otherwise every peer sends without end and reads all it gets; "count" answers the bytes the
    remote and the local peers have read; "stopping" marks the moment, and the answer is what the
    remote peers read after it, when the last of them ended, and how their connections ended.
    """
    sent = memoryview(block(data))
    scratch = bytearray(CHUNK)
    listener = socket.create_server((LOOPBACK, 0), backlog=sessions)
    listener.setblocking(False)
    control.send(listener.getsockname()[1])
    local_port = control.recv()
    loop = selectors.DefaultSelector()
    loop.register(listener, selectors.EVENT_READ, "accept")
    loop.register(control, selectors.EVENT_READ, "control")
    peers = []

    def watch(peer):
        events = selectors.EVENT_WRITE if peer.to_send != 0 else 0
        if not peer.read_end:
            events |= selectors.EVENT_READ
        if events:
            loop.modify(peer.conn, events, peer)
        else:
            end(peer, "end")

    def end(peer, how):
        peer.ended, peer.ended_at = how, time.perf_counter()
        loop.unregister(peer.conn)
        peer.conn.close()

    def add(conn, remote, to_send):
        peer = Peer(conn, remote, to_send)
        peers.append(peer)
        loop.register(conn, selectors.EVENT_READ | selectors.EVENT_WRITE, peer)

    def received(remote):
        return sum(p.received for p in peers if p.remote == remote)

    started = time.perf_counter()
    for _ in range(sessions):
        add(socket.create_connection((LOOPBACK, local_port)), False, ECHOED if echo else None)
    stopping_at, received_at_stop = None, 0
    while True:
        remotes = [p for p in peers if p.remote]
        if echo and all(p.received >= ECHOED for p in peers if not p.remote):
            control.send(time.perf_counter() - started)
            break
        if stopping_at is not None and len(remotes) == sessions and all(p.ended for p in remotes):
            control.send((received(True) - received_at_stop, max(p.ended_at for p in remotes) - stopping_at,
                          sum(p.ended == "end" for p in remotes), sum(p.ended == "reset" for p in remotes)))
            break
        for key, events in loop.select(timeout=1):
            peer = key.data
            if peer == "accept":
                add(listener.accept()[0], True, 0 if echo else None)
                continue
            if peer == "control":
                if control.recv() == "count":
                    control.send((received(True), received(False)))
                else:
                    stopping_at, received_at_stop = time.perf_counter(), received(True)
                continue
            try:
                if events & selectors.EVENT_READ:
                    n = peer.conn.recv_into(scratch)
                    peer.received += n
                    if n == 0 and peer.to_send is None:
                        end(peer, "end")
                        continue
                    if n == 0:
                        peer.read_end = True
                    elif echo and peer.remote:
                        peer.to_send += n
                if events & selectors.EVENT_WRITE and peer.to_send != 0:
                    want = CHUNK if peer.to_send is None else min(CHUNK, peer.to_send)
                    written = peer.conn.send(sent[:want])
                    if peer.to_send is not None:
                        peer.to_send -= written
                # An echoing peer ends its stream once it echoed all up to its peer's end.
                if peer.to_send == 0 and (peer.read_end or not peer.remote) and not peer.shut:
                    peer.conn.shutdown(socket.SHUT_WR)
                    peer.shut = True
                watch(peer)
            except (ConnectionResetError, BrokenPipeError):
                end(peer, "reset")
            except BlockingIOError:
                pass
    for peer in peers:
        if peer.ended is None:
            peer.conn.close()


# ---- this process: the tunnel and the calls ------------------------------------

def rss_mib():
    for line in pathlib.Path("/proc/self/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024
    return 0.0


def start_peers(context, tunnel, local_port, sessions, echo, data):
    """The peers' process and the pipe to it, with the tunnel started towards its remote peers."""
    ours, theirs = context.Pipe()
    process = context.Process(target=run_peers, args=(theirs, sessions, echo, data), daemon=True)
    process.start()
    tunnel.RemotePortSet(ours.recv())
    tunnel.Start()
    ours.send(local_port)
    return process, ours


def echo_sessions(context, tunnel, local_port, sessions, data):
    process, control = start_peers(context, tunnel, local_port, sessions, True, data)
    elapsed = control.recv()
    process.join(30)
    tunnel.Stop()
    return elapsed


def streaming_sessions(context, tunnel, port, local_port, sessions, data):
    """Figures of SESSIONS connections streaming both ways, and of the Stop that cuts them."""
    baseline = rss_mib()
    process, control = start_peers(context, tunnel, local_port, sessions, False, data)
    time.sleep(1)
    control.send("count")
    up_before, down_before = control.recv()
    started = time.perf_counter()
    calls, peak = [], baseline
    while time.perf_counter() - started < STREAMING_SECONDS:
        call_started = time.perf_counter()
        port.MDLGet()
        calls.append(time.perf_counter() - call_started)
        peak = max(peak, rss_mib())
        time.sleep(CALL_PERIOD)
    control.send("count")
    up_after, down_after = control.recv()
    seconds = time.perf_counter() - started
    control.send("stopping")
    stop_started = time.perf_counter()
    tunnel.Stop()
    stop_took = time.perf_counter() - stop_started
    after_stop, last_end, ends, resets = control.recv()
    process.join(30)
    return {
        "up": (up_after - up_before) / CHUNK / seconds,
        "down": (down_after - down_before) / CHUNK / seconds,
        "call_median": statistics.median(calls),
        "call_max": max(calls),
        "growth": peak - baseline,
        "stop": stop_took,
        "after_stop": after_stop / CHUNK,
        "last_end": last_end,
        "ends": ends,
        "resets": resets,
    }


def main():
    build_dir = benchsupport.build_dir(sys.argv[1] if len(sys.argv) > 1 else None)
    size = (int(sys.argv[2]) if len(sys.argv) > 2 else 64) * CHUNK
    sessions = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    data = sys.argv[4] if len(sys.argv) > 4 else "zeros"
    flumen, SimServer = benchsupport.load(build_dir)
    context = multiprocessing.get_context("spawn")

    sink = Sink()
    with SimServer(build_dir) as sim:
        fm = flumen.FM()
        server = fm.ServerAdd(LOOPBACK, sim.port)
        port = server.PortCreate("trunk-1-1")
        tunnel = port.TunnelTcpAdd()
        with socket.socket() as probe:
            probe.bind((LOOPBACK, 0))
            local_port = probe.getsockname()[1]
        tunnel.LocalPortSet(local_port)
        tunnel.RemoteAddressSet(LOOPBACK)
        tunnel.RemotePortSet(sink.port)
        tunnel.Start()
        direct = benchsupport.best_of(3, lambda: sink.copy(sink.port, size, data))
        tunnelled = benchsupport.best_of(3, lambda: sink.copy(local_port, size, data))
        tunnel.Stop()

        echoed = echo_sessions(context, tunnel, local_port, sessions, data)
        load = streaming_sessions(context, tunnel, port, local_port, sessions, data)
        fm.ServerRemoveAll()

    mib = size / CHUNK
    print(f"Peers send {data}.")
    print(f"{mib:.0f} MiB direct over loopback: {mib / direct:10.1f} MiB/s")
    print(f"{mib:.0f} MiB through the tunnel:  {mib / tunnelled:10.1f} MiB/s")
    print(f"tunnel / direct: {direct / tunnelled:.3f}")
    print(f"{sessions} sessions each echoing {ECHOED // CHUNK} MiB: {echoed:.1f} s")
    print(f"{sessions} sessions streaming both ways for {STREAMING_SECONDS} s:")
    print(f"  towards remote peers {load['up']:.1f} MiB/s, towards local peers {load['down']:.1f} MiB/s")
    print(f"  a call to the same server: median {load['call_median'] * 1000:.0f} ms, "
          f"longest {load['call_max'] * 1000:.0f} ms")
    print(f"  this process grew by {load['growth']:.0f} MiB")
    print(f"  Stop returned in {load['stop'] * 1000:.0f} ms; the remote peers then received "
          f"{load['after_stop']:.1f} MiB; the last remote connection ended {load['last_end']:.2f} s "
          f"after Stop began ({load['ends']} ends, {load['resets']} resets)")


if __name__ == "__main__":
    main()
