"""What the Python benchmarks share: the build they measure, the stand-in
server, timing and the CPU time of a process."""
import os
import pathlib
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]


def build_dir(argument=None):
    """The build tree: the given path, else $FLUMEN_BUILD_DIR, else build."""
    return pathlib.Path(argument or os.environ.get("FLUMEN_BUILD_DIR", ROOT / "build")).resolve()


def load(build):
    """The build tree's flumen module and the stand-in server's SimServer."""
    sys.path.insert(0, str(build / "python"))
    sys.path.insert(0, str(ROOT / "tests" / "python"))
    from flumenll import flumen
    from simserver import SimServer

    return flumen, SimServer


def http_client(port, server_address):
    """An HTTP client on `port` whose request to `server_address` runs for an hour, started."""
    client = port.ProtocolHttpClientAdd()
    client.RemoteAddressSet(server_address)
    client.RequestDurationSet(3600 * 1_000_000_000)
    client.RequestStart()
    return client


def best_of(runs, action):
    """The shortest of `runs` timings of `action`, in seconds."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return min(times)


def cpu_seconds(pid):
    """User and system CPU time of a process so far (Linux /proc)."""
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
