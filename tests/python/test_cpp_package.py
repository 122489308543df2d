"""The C++ library as a CMake package: the build, installed into a prefix, is
found by a program outside the tree through the README's CMakeLists.txt; a copy
of examples/rtp_session.cpp built that way runs against a stand-in even when
the program's own include folder holds headers of the same names as the
package's; and every installed header compiles on its own. Each step uses the
CMake that configured the build under test."""
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import shutil
import subprocess

import pytest

from readme import readme_block
from simserver import SimServer

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "rtp_session.cpp"


def _run(*command):
    result = subprocess.run([str(word) for word in command], capture_output=True, text=True, timeout=600)
    assert result.returncode == 0, result.stdout[-4000:] + result.stderr[-4000:]


@pytest.fixture(scope="module")
def prefix(build_dir, build_cmake, tmp_path_factory):
    """The build installed into a prefix of its own."""
    installed = tmp_path_factory.mktemp("prefix")
    _run(build_cmake, "--install", build_dir, "--prefix", installed)
    return installed


def _installed_headers(prefix):
    """Every installed header, by its path below the prefix's include folder."""
    include = prefix / "include"
    return sorted(path.relative_to(include) for path in include.rglob("*.h"))


def _readme_program(project):
    """A program outside the tree, made of the README's CMakeLists.txt and a
    copy of the native example. Gives the program's name."""
    project.mkdir()
    lists = readme_block("find_package(flumen CONFIG REQUIRED)")
    program, source = re.search(r"^add_executable\((\S+) (\S+)\)$", lists, re.MULTILINE).groups()
    (project / "CMakeLists.txt").write_text(lists)
    shutil.copy(EXAMPLE, project / source)
    return program


def _configure(cmake, project, prefix):
    _run(cmake, "-S", project, "-B", project / "build", "-G", "Ninja", f"-DCMAKE_PREFIX_PATH={prefix}",
         "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON")


def test_a_program_with_headers_of_the_packages_names_builds_and_runs(build_dir, build_cmake, prefix, tmp_path):
    # The program's own include folder holds an empty header under every name
    # by which it could stand in for an installed one: each installed header's
    # file name and every shorter tail of its path (the whole path starts with
    # the package's own folder, which is the package's to own).
    project = tmp_path / "program"
    program = _readme_program(project)
    with open(project / "CMakeLists.txt", "a") as lists:
        lists.write(f"target_include_directories({program} PRIVATE include)\n")
    for header in _installed_headers(prefix):
        for start in range(1, len(header.parts)):
            shadow = project / "include" / pathlib.Path(*header.parts[start:])
            shadow.parent.mkdir(parents=True, exist_ok=True)
            shadow.touch()
    _configure(build_cmake, project, prefix)
    _run(build_cmake, "--build", project / "build")

    with SimServer(build_dir) as standin:
        result = subprocess.run([str(project / "build" / program), "127.0.0.1", str(standin.port)],
                                capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stdout + result.stderr
    assert "RTP receiver: SSRC 1234abcd: " in result.stdout and result.stderr == ""


def test_every_installed_header_compiles_on_its_own(build_cmake, prefix, tmp_path):
    # The compiler and flags that the package gives a program, taken from the
    # README program's own compile command; each header is then the only
    # include of a translation unit of its own, checked for syntax only.
    project = tmp_path / "program"
    _readme_program(project)
    _configure(build_cmake, project, prefix)
    [command] = json.loads((project / "build" / "compile_commands.json").read_text())
    words = shlex.split(command["command"])
    for option in ("-o", "-c"):
        at = words.index(option)
        del words[at:at + 2]
    # The package's include folder: the one word (-isystem DIR or -IDIR) that names a folder of the prefix.
    [include_dir] = [path for path in (pathlib.Path(word.removeprefix("-I")) for word in words)
                     if path.is_relative_to(prefix)]

    def compile_alone(header):
        include = (prefix / "include" / header).relative_to(include_dir)
        result = subprocess.run([*words, "-fsyntax-only", "-x", "c++", "-"], input=f'#include "{include}"\n',
                                capture_output=True, text=True, timeout=300, cwd=command["directory"])
        return include, result.returncode, result.stderr

    workers = len(os.sched_getaffinity(0))
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        failed = [(include, stderr[:2000]) for include, status, stderr in
                  pool.map(compile_alone, _installed_headers(prefix)) if status != 0]
    assert failed == [], "\n\n".join(f"{include}:\n{stderr}" for include, stderr in failed)
