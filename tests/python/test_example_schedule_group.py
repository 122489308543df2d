"""The schedule-group example runs streams on two stand-in servers through
one group and prints what they sent and what arrived."""
import os
import pathlib
import subprocess
import sys

from simserver import SimServer, simserver  # noqa: F401  (fixture)

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "schedule_group.py"


def _run(build_dir, *arguments):
    environment = dict(os.environ, PYTHONPATH=str(pathlib.Path(build_dir) / "python"))
    return subprocess.run([sys.executable, str(EXAMPLE), *arguments], env=environment, capture_output=True,
                          text=True, timeout=120)


def test_the_example_starts_streams_on_two_servers_with_one_group(build_dir, simserver):
    with SimServer(build_dir) as other:
        result = _run(build_dir, f"127.0.0.1:{simserver.port}", f"127.0.0.1:{other.port}")
        assert result.returncode == 0, result.stdout + result.stderr
        for server in (simserver, other):
            names = server.log_names()
            assert [n for n in names if n.startswith("ScheduleGroup.")] == [
                "ScheduleGroup.Prepare", "ScheduleGroup.Start", "ScheduleGroup.Stop"]
            assert f"127.0.0.1:{server.port}: stream sent 50 frames, 3000 bytes; port on trunk-1-2 received " \
                   "50 frames" in result.stdout
    assert "Group of 2 streams on 2 servers" in result.stdout
    assert "Leaks detected" not in result.stderr


def test_the_example_reports_a_server_it_cannot_use(build_dir, simserver):
    with SimServer(build_dir) as gone:
        port = gone.port
    result = _run(build_dir, f"127.0.0.1:{simserver.port}", f"127.0.0.1:{port}")
    assert result.returncode == 1
    assert result.stderr.startswith(f"cannot connect to 127.0.0.1:{port}: ")
