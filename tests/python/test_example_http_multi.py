"""The multi-session HTTP example keeps 20 concurrent 1 MB GETs running for
10 s of the stand-in's clock, which the test moves on while the example
waits, and prints both sides and the rate of each interval."""
import os
import pathlib
import subprocess
import sys
import time

from simserver import simserver  # noqa: F401  (fixture)

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "http_multi.py"
SECOND = 1_000_000_000


def test_the_example_prints_sessions_speeds_and_every_interval(build_dir, simserver):
    simserver.freeze_clock()
    environment = dict(os.environ, PYTHONPATH=str(pathlib.Path(build_dir) / "python"))
    example = subprocess.Popen([sys.executable, str(EXAMPLE), f"127.0.0.1:{simserver.port}"], env=environment,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        deadline = time.monotonic() + 60
        while "HTTP.MultiClient.Start" not in simserver.log_names():
            assert example.poll() is None and time.monotonic() < deadline, example.communicate()
            time.sleep(0.02)
        while example.poll() is None and time.monotonic() < deadline:
            simserver.advance_clock(SECOND)
            time.sleep(0.02)
        out, err = example.communicate(timeout=60)
    finally:
        if example.poll() is None:
            example.kill()
    assert example.returncode == 0, out + err
    assert "20 concurrent GETs of 1000000 bytes for 10 s: Finished" in out
    # 20 requests share the 1 Gbit/s link: 1 ms connect and 164.4 ms transfer each, 60 of them done in 10 s and
    # the 20 under way aborted.
    assert "client on trunk-1-1: 1200 sessions finished, 1220 of 1220 connections established" in out
    assert "server on trunk-1-2: 1200 sessions finished" in out
    lines = [line for line in out.splitlines() if line.startswith("   ") and " s: " in line]
    assert len(lines) == 10
    rates = [float(line.split(", ")[1].removesuffix(" Mbit/s")) for line in lines]
    assert all(900 < rate <= 1000 for rate in rates), rates
    assert "Leaks detected" not in err
