#!/usr/bin/env python3
"""64 MiB through a TCP tunnel to a loopback sink, beside the same 64 MiB
copied directly over loopback, against flumen-simserver in the same run.

    python3 bench/bench_tcp_tunnel.py [BUILD_DIR] [MIB]

BUILD_DIR (default: $FLUMEN_BUILD_DIR or build) must hold the build-tree
package and flumen-simserver. The tunnel's path is local peer -> tunnel ->
RPC connection -> stand-in's socket -> sink; each way runs three times and
the best time counts.
"""
import socket
import sys
import threading

import benchsupport

LOOPBACK = "127.0.0.1"
CHUNK = 1 << 20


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

    def copy(self, port, size):
        """Sends `size` bytes to `port` and waits until the sink has read them all."""
        self.done.clear()
        block = bytes(CHUNK)
        with socket.create_connection((LOOPBACK, port)) as conn:
            for _ in range(size // CHUNK):
                conn.sendall(block)
            conn.shutdown(socket.SHUT_WR)
            self.done.wait(300)
            conn.recv(1)
        if self.received != size:
            raise RuntimeError(f"the sink read {self.received} of {size} bytes")


def main():
    build_dir = benchsupport.build_dir(sys.argv[1] if len(sys.argv) > 1 else None)
    size = (int(sys.argv[2]) if len(sys.argv) > 2 else 64) * CHUNK
    flumen, SimServer = benchsupport.load(build_dir)

    sink = Sink()
    with SimServer(build_dir) as sim:
        fm = flumen.FM()
        server = fm.ServerAdd(LOOPBACK, sim.port)
        tunnel = server.PortCreate("trunk-1-1").TunnelTcpAdd()
        with socket.socket() as probe:
            probe.bind((LOOPBACK, 0))
            local_port = probe.getsockname()[1]
        tunnel.LocalPortSet(local_port)
        tunnel.RemoteAddressSet(LOOPBACK)
        tunnel.RemotePortSet(sink.port)
        tunnel.Start()

        direct = benchsupport.best_of(3, lambda: sink.copy(sink.port, size))
        tunnelled = benchsupport.best_of(3, lambda: sink.copy(local_port, size))
        tunnel.Stop()
        fm.ServerRemoveAll()

    mib = size / CHUNK
    print(f"{mib:.0f} MiB direct over loopback: {mib / direct:10.1f} MiB/s")
    print(f"{mib:.0f} MiB through the tunnel:  {mib / tunnelled:10.1f} MiB/s")
    print(f"tunnel / direct: {direct / tunnelled:.3f}")


if __name__ == "__main__":
    main()
