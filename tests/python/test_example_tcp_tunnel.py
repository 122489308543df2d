"""The TCP tunnel example carries 1 MiB through a port of the stand-in to a
loopback echo peer and back."""
import os
import pathlib
import subprocess
import sys

from simserver import simserver  # noqa: F401  (fixture)

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "tcp_tunnel.py"


def test_the_example_sends_a_mebibyte_through_the_tunnel_and_back(build_dir, simserver):
    environment = dict(os.environ, PYTHONPATH=str(pathlib.Path(build_dir) / "python"))
    result = subprocess.run([sys.executable, str(EXAMPLE), f"127.0.0.1:{simserver.port}"], env=environment,
                            capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stdout + result.stderr
    assert "1048576 bytes went through the tunnel" in result.stdout
    assert "back intact" in result.stdout
    names = simserver.log_names()
    assert "TCP.Socket.Open" in names and "TCP.Socket.Destroy" in names
