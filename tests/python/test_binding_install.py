"""`pip install .` into a fresh virtual environment builds the extension and
installs the package so that `from flumenll import flumen` works, and the
README's minimal program, taken from the README itself, runs from that
environment against a stand-in server and prints what the README says. Slow
(it compiles the module); it reuses pip's cache for the build tools. Neither
the installed package nor the build tree's holds a test-only module. The
README's commands that build the stand-in for that program build it without
Python and the tests. Both build with the CMake that configured the build
under test."""
import os
import pathlib
import re
import shlex
import subprocess
import sys

import pytest

from readme import README, readme_block
from simserver import SimServer

ROOT = pathlib.Path(__file__).resolve().parents[2]


def readme_program():
    """The README's minimal program (its indented block that imports the
    package) and the line that the README says it prints."""
    printed = re.search(r"^It prints `([^`]+)`", README.read_text(), re.MULTILINE)
    assert printed, "the README does not say what its program prints"
    return readme_block("from flumenll import flumen"), printed.group(1)


def _test_only_modules(package):
    """The test-only extension modules (`_flumen_<name>test`) in a package folder."""
    return sorted(path.name for path in package.glob("_flumen_*"))


def test_the_build_tree_package_holds_no_test_module(build_dir):
    assert _test_only_modules(build_dir / "python" / "flumenll") == []


@pytest.mark.slow
def test_pip_install_into_a_fresh_environment_runs_the_readme_program(tmp_path, build_dir, build_cmake):
    environment = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", str(environment)], check=True, timeout=300)
    python = environment / "bin" / "python"
    env = dict(os.environ, CMAKE_EXECUTABLE=build_cmake)  # scikit-build-core's choice of CMake
    env.pop("PYTHONPATH", None)
    install = subprocess.run(
        [str(python), "-m", "pip", "install", "--disable-pip-version-check", str(ROOT)],
        capture_output=True, text=True, timeout=1200, env=env, cwd=tmp_path,
    )
    assert install.returncode == 0, install.stdout[-4000:] + install.stderr[-4000:]
    check = subprocess.run(
        [str(python), "-c", "from flumenll import flumen; print(flumen.cvar.MAX_INT32, flumen.LinkStatus_Online, "
         "flumen._flumen.__file__)"],
        capture_output=True, text=True, timeout=120, env=env, cwd=tmp_path,
    )
    assert check.returncode == 0, check.stderr
    values = check.stdout.split()
    assert values[:2] == ["2147483647", "1"]
    assert values[2].startswith(str(environment))
    assert _test_only_modules(pathlib.Path(values[2]).parent) == []

    program, printed = readme_program()
    (tmp_path / "first.py").write_text(program)
    with SimServer(build_dir) as standin:
        run = subprocess.run([str(python), "first.py", "127.0.0.1", str(standin.port)], capture_output=True,
                             text=True, timeout=120, env=env, cwd=tmp_path)
        assert run.returncode == 0, run.stdout + run.stderr
        assert run.stdout == printed + "\n"
        assert run.stderr == ""
        names = standin.wait_until_logged("Port.Destroy")  # sent without waiting for an answer
    assert names.count("Port.Create") == 1 and names.count("Port.Destroy") == 1


def test_the_readme_builds_the_stand_in_without_python_or_the_tests(tmp_path, build_cmake):
    """The README's commands, configured for real; of the build, the commands
    are listed only (building them costs a minute and a half on two cores)."""
    configure, build, start, _ = readme_block("--target flumen-simserver").splitlines()
    folder = re.search(r" -B (\S+)", configure).group(1)
    built = tmp_path / "build"
    for line, listed in [(configure, []), (build, ["--", "-t", "commands"])]:
        assert line.startswith("cmake "), line
        command = [build_cmake] + shlex.split(line.replace(folder, str(built)))[1:] + listed
        run = subprocess.run(command, cwd=ROOT, capture_output=True, text=True, timeout=300)
        assert run.returncode == 0, run.stdout[-4000:] + run.stderr[-4000:]
    # Neither looked for: no Python environment is used, no test build configured.
    cache = (built / "CMakeCache.txt").read_text()
    assert "Python3" not in cache and "GTest" not in cache
    program = start.split()[0].removeprefix(f"{folder}/")
    assert f" -o {program} " in run.stdout.splitlines()[-1]  # the stand-in is linked where the README starts it
