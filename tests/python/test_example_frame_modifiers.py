"""The frame-modifier example sends tagged frames of growing sizes in bursts
to a stand-in server and prints the frames it sent per size."""
import os
import pathlib
import subprocess
import sys

from simserver import simserver  # noqa: F401  (fixture)

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "frame_modifiers.py"


def _run(build_dir, *arguments):
    environment = dict(os.environ, PYTHONPATH=str(pathlib.Path(build_dir) / "python"))
    return subprocess.run([sys.executable, str(EXAMPLE), *arguments], env=environment, capture_output=True,
                          text=True, timeout=120)


def test_the_example_counts_the_frames_of_each_size(build_dir, simserver):
    result = _run(build_dir, f"127.0.0.1:{simserver.port}")
    assert result.returncode == 0, result.stdout + result.stderr
    for line in ("TimeStamp-10Nanoseconds tag of 10 bytes", "SequenceNumber-0 tag of 6 bytes",
                 "60 bytes: 10 frames", "62 bytes: 10 frames", "64 bytes: 10 frames",
                 "sent 30 frames, 1860 bytes in bursts of 5", "received 30 frames"):
        assert line in result.stdout, result.stdout
    assert "61 bytes" not in result.stdout
    names = simserver.log_names()
    assert names.count("Frame.EnableTag") == 4
    assert "Stream.SetMultipleBurstModifier" in names


def test_the_example_reports_a_server_it_cannot_use(build_dir, simserver):
    result = _run(build_dir, "127.0.0.1:1")
    assert result.returncode == 1
    assert result.stderr.startswith("cannot connect to 127.0.0.1:1: ")
