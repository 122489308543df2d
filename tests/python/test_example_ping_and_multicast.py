"""The ping and multicast example pings one stand-in port from another and
joins multicast groups."""
import os
import pathlib
import subprocess
import sys

from simserver import simserver  # noqa: F401  (fixture)

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "ping_and_multicast.py"


def test_the_example_pings_and_joins(build_dir, simserver):
    environment = dict(os.environ, PYTHONPATH=str(pathlib.Path(build_dir) / "python"))
    result = subprocess.run([sys.executable, str(EXAMPLE), f"127.0.0.1:{simserver.port}"], env=environment,
                            capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stdout + result.stderr
    assert "ping 10.0.0.2" in result.stdout and "3 requests, 3 replies" in result.stdout
    assert "joined 239.1.1.1 with IGMPv2" in result.stdout
    assert "listening to 232.1.1.1: include 10.0.0.2" in result.stdout
    names = simserver.log_names()
    assert "ICMPv4.StartEchoLoop" in names and "IGMP.Join" in names
