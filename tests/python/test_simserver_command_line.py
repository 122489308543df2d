"""flumen-simserver's command line: help and version answer and exit 0, every
mistake is named and exits 2 without starting a server, and the README lists
the options that the help lists."""
import pathlib
import re
import subprocess
import tomllib

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
VERSION = tomllib.loads((ROOT / "pyproject.toml").read_text())["project"]["version"]


def _run(build_dir, *arguments):
    return subprocess.run([str(build_dir / "simserver" / "flumen-simserver"), *arguments], capture_output=True,
                          text=True, timeout=10)


@pytest.mark.parametrize("arguments, status, out, err", [
    (["--help"], 0, "usage: flumen-simserver [--rallyhub] [--port N] [--log-level LEVEL]\n", ""),
    (["-h"], 0, "usage: flumen-simserver", ""),
    (["--port", "0", "--rallyhub", "--help"], 0, "usage: flumen-simserver", ""),
    (["--version"], 0, f"flumen-simserver {VERSION}\n", ""),
    (["--bogus"], 2, "", "flumen-simserver: unknown option --bogus\n"),
    (["--bogus", "1"], 2, "", "unknown option --bogus\n"),
    (["9002"], 2, "", "unexpected argument 9002\n"),
    (["--port"], 2, "", "missing value after --port\n"),
    (["--rallyhub", "--log-level"], 2, "", "missing value after --log-level\n"),
    (["--port", "65536"], 2, "", "not a port number: 65536\n"),
    (["--port", "9x"], 2, "", "not a port number: 9x\n"),
    (["--log-level", "DEBUG"], 2, "", "not a log level: DEBUG\n"),
])
def test_the_command_line_answers_or_names_the_mistake(build_dir, arguments, status, out, err):
    result = _run(build_dir, *arguments)
    assert result.returncode == status, result.stdout + result.stderr
    assert out in result.stdout and (out or result.stdout == "")
    assert err in result.stderr and (err or result.stderr == "")
    if status == 2:
        assert "usage: flumen-simserver" in result.stderr and "--help" in result.stderr


def test_the_help_lists_every_option_and_the_readme_lists_them_too(build_dir):
    help_text = _run(build_dir, "--help").stdout
    options = re.findall(r"^  (-\S+(?:, --\S+)?(?: [A-Z]+)?)  ", help_text, re.MULTILINE)
    assert options == ["--rallyhub", "--port N", "--log-level LEVEL", "-h, --help", "--version"], help_text
    for level in ("TRACE", "INFO", "WARNING", "ERROR", "CRITICAL"):
        assert level in help_text
    readme = (ROOT / "README.md").read_text()
    for option in options:
        for name in option.split(", "):
            assert f"`{name}`" in readme, name
