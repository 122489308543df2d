"""The wireless-endpoint example runs against the stand-in Rallyhub and does
what its description says."""
import os
import pathlib
import subprocess
import sys

from rallyhub_standin import PHONE, RallyhubStandIn, rallyhub  # noqa: F401  (fixture)

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLE = ROOT / "examples" / "wireless_endpoint.py"


def _run(build_dir, *arguments):
    environment = dict(os.environ, PYTHONPATH=str(pathlib.Path(build_dir) / "python"))
    return subprocess.run([sys.executable, str(EXAMPLE), *arguments], env=environment, capture_output=True,
                          text=True, timeout=120)


def test_example_locks_describes_downloads_and_monitors(build_dir, rallyhub):
    rallyhub.set_start_lead(300000000)
    result = _run(build_dir, "127.0.0.1", str(rallyhub.port))
    assert result.returncode == 0, result.stdout + result.stderr
    for expected in ["2 device(s)", f"Device {PHONE}", "Pixel 8", "Android 14", "wlan0", "SSID 'flumen-lab'",
                     "link 2:", "capabilities: IPv4, IPv6", "Stream to 10.20.0.16:5000", "Scenario prepared",
                     "State: Running", "Download: Finished, 2000000 of 2000000 bytes received", "Network samples: ",
                     "UTC: lo, eth0, wlan0", "Sent 20 frame(s), 2120 bytes",
                     "Received 20 frame(s) matching ip src 10.20.0.15 && udp src 4000 && udp dst 5000",
                     "Latency of 20 frame(s): minimum 1.900 ms, average 2.000 ms, maximum 2.100 ms"]:
        assert expected in result.stdout, expected
    assert "Leaks detected" not in result.stderr
    names = rallyhub.wait_until_logged("MobileDevice.Destroy")  # sent without waiting for an answer
    assert names.count("MobileDevice.Prepare") == 2
    assert names.count("RHDaemon.StartMobileDevices") == 1
    assert "MobileDevice.NetworkInfoMonitorHistoryGet" in names


def test_example_reports_an_unreachable_rallyhub(build_dir):
    with RallyhubStandIn(build_dir) as gone:
        port = gone.port
    result = _run(build_dir, "127.0.0.1", str(port))
    assert result.returncode == 1
    assert result.stderr.startswith(f"cannot connect to 127.0.0.1:{port}: ")
