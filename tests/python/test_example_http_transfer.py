"""The HTTP transfer example moves 10 MB between two ports of the stand-in and
prints both sides' totals and the intervals of the client's history."""
import os
import pathlib
import subprocess
import sys

from simserver import simserver  # noqa: F401  (fixture)

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "http_transfer.py"


def test_the_example_prints_both_sides_of_a_10_mb_get(build_dir, simserver):
    environment = dict(os.environ, PYTHONPATH=str(pathlib.Path(build_dir) / "python"))
    result = subprocess.run([sys.executable, str(EXAMPLE), f"127.0.0.1:{simserver.port}"], env=environment,
                            capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stdout + result.stderr
    assert "GET of 10000000 bytes from http://10.0.0.2:80/: Finished" in result.stdout
    assert "client on trunk-1-1: sent 34 bytes (34 header), received 10000045 bytes (45 header)" in result.stdout
    assert "server on trunk-1-2: sent 10000045 bytes (45 header)" in result.stdout
    assert "HTTP.Client.StartRequest" in simserver.log_names()
    # The intervals of the client's history add up to what it received.
    lines = result.stdout.splitlines()
    history = lines.index(next(line for line in lines if line.startswith("  client's history: ")))
    assert lines[history].endswith("intervals of 20 ms")
    received = [int(line.split("received ")[1].split()[0]) for line in lines[history + 1:]]
    assert len(received) >= 5 and sum(received) == 10000045
