"""`pip install .` into a fresh virtual environment builds the extension and
installs the package so that `from flumenll import flumen` works. Slow (it
compiles the module); it reuses pip's cache for the build tools."""
import os
import pathlib
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


@pytest.mark.slow
def test_pip_install_into_a_fresh_environment(tmp_path):
    environment = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", str(environment)], check=True, timeout=300)
    python = environment / "bin" / "python"
    env = dict(os.environ)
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
