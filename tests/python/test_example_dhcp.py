"""The DHCP example obtains an address for a port on the stand-in server,
prints the client's description, and reports a failed exchange."""
import os
import pathlib
import subprocess
import sys
import time

from simserver import simserver  # noqa: F401  (fixture)
from wire import lst, s

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "dhcp.py"


def _run(build_dir, *arguments):
    environment = dict(os.environ, PYTHONPATH=str(pathlib.Path(build_dir) / "python"))
    return subprocess.run([sys.executable, str(EXAMPLE), *arguments], env=environment, capture_output=True,
                          text=True, timeout=120)


def test_the_example_obtains_an_address_and_prints_the_client(build_dir, simserver):
    result = _run(build_dir, "127.0.0.1", str(simserver.port))
    assert result.returncode == 0, result.stdout + result.stderr
    assert "trunk-1-1: obtained 10.1.0.10 netmask 255.255.0.0 from 10.1.0.1, lease 3600 s, 2 messages sent, " \
           "2 received" in result.stdout
    assert "DHCPv4: {" in result.stdout
    assert "  InitialDiscoverTimeout: 2.00s\n" in result.stdout
    assert "  RetransmissionPolicy: FixedTiming\n" in result.stdout
    assert "released, address now 0.0.0.0" in result.stdout
    assert "Leaks detected" not in result.stderr


def test_the_example_reports_a_failed_exchange(build_dir, simserver):
    simserver.control("Sim.SetDhcpService", lst(s("trunk-1-2"), s("off")))
    simserver.freeze_clock()
    process = subprocess.Popen([sys.executable, str(EXAMPLE), "127.0.0.1", str(simserver.port), "trunk-1-2"],
                               env=dict(os.environ, PYTHONPATH=str(pathlib.Path(build_dir) / "python")),
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    # Four discovers 2 s apart, then the exchange gives up: wait for the first, then move the clock.
    deadline = time.monotonic() + 30
    while "DHCPv4.Perform" not in simserver.log_names():
        assert time.monotonic() < deadline
        time.sleep(0.05)
    simserver.advance_clock(8_000_000_000)
    out, err = process.communicate(timeout=60)
    assert process.returncode == 1, out + err
    assert "DHCP did not succeed: DHCP failed: " in err
