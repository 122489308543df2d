"""The latency example measures a time-stamped stream with both analysers on a
stand-in server and prints their figures and buckets."""
import os
import pathlib
import subprocess
import sys

from simserver import simserver  # noqa: F401  (fixture)

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "latency.py"


def _run(build_dir, *arguments):
    environment = dict(os.environ, PYTHONPATH=str(pathlib.Path(build_dir) / "python"))
    return subprocess.run([sys.executable, str(EXAMPLE), *arguments], env=environment, capture_output=True,
                          text=True, timeout=120)


def test_the_example_prints_figures_and_buckets(build_dir, simserver):
    result = _run(build_dir, f"127.0.0.1:{simserver.port}")
    assert result.returncode == 0, result.stdout + result.stderr
    for line in ("distribution over [0, 100000) ns: 1000 buckets of 100 ns",
                 "basic: 100 valid and 0 invalid frames; latency minimum 0 ns",
                 "distribution: 100 valid and 0 invalid frames",
                 "[0, 100) ns: 100 frames", "below the range: 0 frames, above: 0 frames"):
        assert line in result.stdout, result.stdout
    names = simserver.log_names()
    assert names.count("Latency.Basic.SetTagFormat") + names.count("Latency.Tracker.SetTagFormat") >= 1


def test_the_example_reports_a_server_it_cannot_use(build_dir, simserver):
    result = _run(build_dir, "127.0.0.1:1")
    assert result.returncode == 1
    assert result.stderr.startswith("cannot connect to 127.0.0.1:1: ")
