"""The TCP tunnel example carries 1 MiB through a port of the stand-in to a
loopback echo peer and back."""
import os
import pathlib
import subprocess
import sys

import pytest

from simserver import simserver  # noqa: F401  (fixture)

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "tcp_tunnel.py"


def test_the_example_sends_a_mebibyte_through_the_tunnel_and_back(build_dir, simserver):
    environment = dict(os.environ, PYTHONPATH=str(pathlib.Path(build_dir) / "python"))
    result = subprocess.run([sys.executable, str(EXAMPLE), f"127.0.0.1:{simserver.port}"], env=environment,
                            capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stdout + result.stderr
    assert "1048576 bytes went through the tunnel" in result.stdout
    assert "back intact" in result.stdout
    names = simserver.wait_until_logged("TCP.Socket.Destroy")  # sent without waiting for an answer
    assert "TCP.Socket.Open" in names


class _TunnelStartingAfter:
    """A tunnel whose Start fails with the given errors, one per start, then succeeds."""

    def __init__(self, errors):
        self.errors = list(errors)
        self.ports = []

    def LocalPortSet(self, port):  # noqa: N802  (the API's name)
        self.ports.append(port)

    def Start(self):  # noqa: N802
        if self.errors:
            raise self.errors.pop(0)


@pytest.mark.parametrize("errors, starts", [
    ([], True),
    (["bind: Address already in use"] * 4, True),  # a port taken meanwhile is given up for another
    (["bind: Address already in use"] * 5, False),
    (["Incomplete config: RemotePort"], False),  # not a taken port: no second try
])
def test_the_example_gives_a_taken_local_port_up_for_another(flumen, errors, starts):
    sys.path.insert(0, str(EXAMPLE.parent))
    try:
        import tcp_tunnel
    finally:
        sys.path.remove(str(EXAMPLE.parent))
    tunnel = _TunnelStartingAfter(flumen.ConfigError(text) for text in errors)
    if starts:
        assert tcp_tunnel.start_on_a_free_port(tunnel) == tunnel.ports[-1]
        assert len(tunnel.ports) == len(errors) + 1
    else:
        with pytest.raises(flumen.ConfigError):
            tcp_tunnel.start_on_a_free_port(tunnel)
        assert len(tunnel.ports) == min(len(errors), 5)
