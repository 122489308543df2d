"""The quick-start example runs against the stand-in server and does what the
README says it does."""
import os
import pathlib
import subprocess
import sys

from simserver import SimServer, simserver  # noqa: F401  (fixture)

ROOT = pathlib.Path(__file__).resolve().parents[2]
QUICKSTART = ROOT / "examples" / "quickstart.py"


def _run(build_dir, *arguments):
    environment = dict(os.environ, PYTHONPATH=str(pathlib.Path(build_dir) / "python"))
    return subprocess.run([sys.executable, str(QUICKSTART), *arguments], env=environment, capture_output=True,
                          text=True, timeout=120)


def test_quickstart_drives_two_ports(build_dir, simserver):
    result = _run(build_dir, "127.0.0.1", str(simserver.port))
    assert result.returncode == 0, result.stdout + result.stderr
    out = result.stdout
    for expected in ["Physical interfaces:", "trunk-1", "usb-1", "Test interfaces:", "trunk-1-4",
                     "port on trunk-1-1", "port on trunk-1-2", "MDL 1514 -> 9000", "Ports started",
                     "Ports stopped", "FlumenServerServiceInfo"]:
        assert expected in out, expected
    # What port A sent, port B received.
    assert "Stream on trunk-1-1: 100 frames, 6000 bytes sent" in out
    assert "Port on trunk-1-2: 100 frames received" in out
    # A basic trigger on port B counted them, read in one refresh with the stream's counters.
    assert "Trigger on trunk-1-2: 100 frames, 6000 bytes received" in out
    assert "Lost: 0 frames" in out
    assert "Leaks detected" not in result.stderr
    names = simserver.log_names()
    assert names.count("Port.Create") == 2 and names.count("Port.SetMDL") == 2
    assert names.count("Server.StartPorts") == 1 and names.count("Server.StopPorts") == 1
    assert names.count("Trigger.GetCounters/Batch") == 1 and names.count("Stream.GetCounters/Batch") == 1


def test_quickstart_gives_addresses_and_resolves_them(build_dir, simserver):
    result = _run(build_dir, "127.0.0.1", str(simserver.port))
    assert result.returncode == 0, result.stdout + result.stderr
    for expected in ["MAC 02:00:00:00:00:01  IPv4 10.0.0.1/24", "10.0.0.1 resolves 10.0.0.2 to 02:00:00:00:00:02",
                     "10.0.0.2 resolves 10.0.0.1 to 02:00:00:00:00:01", "Netmask: 255.255.255.0"]:
        assert expected in result.stdout, expected


def test_quickstart_reports_an_unresolved_address_and_goes_on(build_dir, simserver):
    simserver.fail_next("IPv4.ResolveIP", ["DomainError", "InitializationError", "AddressResolutionFailed"],
                        "10.0.0.2")
    result = _run(build_dir, "127.0.0.1", str(simserver.port))
    assert result.returncode == 0, result.stdout + result.stderr
    assert "10.0.0.1 cannot resolve 10.0.0.2: Address resolution failed: 10.0.0.2" in result.stdout
    assert "10.0.0.2 resolves 10.0.0.1 to 02:00:00:00:00:01" in result.stdout
    assert "Ports stopped" in result.stdout


def test_quickstart_reports_an_unreachable_server(build_dir):
    with SimServer(build_dir) as gone:
        port = gone.port
    result = _run(build_dir, "127.0.0.1", str(port))
    assert result.returncode == 1
    assert result.stderr.startswith(f"cannot connect to 127.0.0.1:{port}: ")
