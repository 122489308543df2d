"""The C++ library as a CMake package: the build, installed into a prefix, is
found by a program outside the tree through the README's CMakeLists.txt, and a
copy of examples/rtp_session.cpp built that way runs against a stand-in."""
import pathlib
import re
import shutil
import subprocess

from readme import readme_block
from simserver import SimServer

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "rtp_session.cpp"


def _run(*command):
    result = subprocess.run([str(word) for word in command], capture_output=True, text=True, timeout=600)
    assert result.returncode == 0, result.stdout[-4000:] + result.stderr[-4000:]


def test_a_program_outside_the_tree_builds_against_the_installed_package(build_dir, tmp_path):
    prefix = tmp_path / "prefix"
    _run("cmake", "--install", build_dir, "--prefix", prefix)

    project = tmp_path / "program"
    project.mkdir()
    lists = readme_block("find_package(flumen CONFIG REQUIRED)")
    program, source = re.search(r"^add_executable\((\S+) (\S+)\)$", lists, re.MULTILINE).groups()
    (project / "CMakeLists.txt").write_text(lists)
    shutil.copy(EXAMPLE, project / source)
    _run("cmake", "-S", project, "-B", project / "build", "-G", "Ninja", f"-DCMAKE_PREFIX_PATH={prefix}")
    _run("cmake", "--build", project / "build")

    with SimServer(build_dir) as standin:
        result = subprocess.run([str(project / "build" / program), "127.0.0.1", str(standin.port)],
                                capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stdout + result.stderr
    assert "RTP receiver: SSRC 1234abcd: " in result.stdout and result.stderr == ""
