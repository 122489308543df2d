"""Every example, Python or native, takes its server as HOST:PORT, [ADDRESS]:PORT
or HOST PORT, and ends with one line on standard error and status 1 for the
mistakes a user makes: an address where nothing listens, a server of the other
kind (a Rallyhub where a test server belongs, or the reverse), a connection
that breaks; a Python example stopped by Ctrl-C ends with one line and status
130 from the start of the module that it imports first on (while the library
loads, or the command line is read).
An example whose output cannot be written ends with status 1 whatever else
happened, quietly when its reader has gone or its standard output is closed;
so does a Python example's help or usage, on the tests' Python and on
Debian's, whose argument parsers differ in how they take a failed write. The
Python examples' command-line rules are checked on the shared helper, the
native example's on the program, which the README's command runs too."""
import argparse
import os
import pathlib
import platform
import re
import select
import signal
import subprocess
import sys

import pytest

import peer
from rallyhub_standin import RallyhubStandIn
from simserver import SimServer

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
EXAMPLES_DIR = ROOT / "examples"
HELPER = "example_support.py"
PYTHON_EXAMPLES = sorted(path.name for path in EXAMPLES_DIR.glob("*.py") if path.name != HELPER)
# Built as build/examples/NAME.
NATIVE_EXAMPLES = sorted(path.stem for path in EXAMPLES_DIR.glob("*.cpp"))
RALLYHUB_EXAMPLES = {"wireless_endpoint.py"}
TWO_SERVER_EXAMPLES = {"schedule_group.py"}
# A command that each kind of example sends soon after connecting.
EARLY_COMMAND = {"test server": "Port.Create", "Rallyhub": "RHDaemon.GetDeviceListSize"}
# A command that the example sends after its first line of output.
COMMAND_AFTER_OUTPUT = {"quickstart.py": "Port.Create", "dhcp.py": "DHCPv4.Release", "rtp_session": "RTP.Create"}


@pytest.fixture(scope="module")
def standins(build_dir):
    with SimServer(build_dir) as test_server, RallyhubStandIn(build_dir) as rallyhub:
        yield {"test server": test_server, "Rallyhub": rallyhub}


@pytest.fixture(scope="module")
def closed_port():
    """A loopback port where nothing listens, for the whole module."""
    with peer.closed_port() as port:
        yield port


def _server_words(example, port, form="HOST:PORT"):
    one = {"HOST:PORT": [f"127.0.0.1:{port}"], "HOST PORT": ["127.0.0.1", str(port)],
           "[ADDRESS]:PORT": [f"[::1]:{port}"]}[form]
    return one * (2 if example in TWO_SERVER_EXAMPLES else 1)


def _command(build_dir, example, words, python=sys.executable):
    if example in NATIVE_EXAMPLES:
        return [str(build_dir / "examples" / example), *words]
    return [python, str(EXAMPLES_DIR / example), *words]


def _environment(build_dir):
    return dict(os.environ, PYTHONPATH=str(build_dir / "python"), FLUMEN_PAP_PASSWORD="secret")


def _run(build_dir, example, words):
    return subprocess.run(_command(build_dir, example, words), env=_environment(build_dir), capture_output=True,
                          text=True, timeout=120)


@pytest.mark.parametrize("example", PYTHON_EXAMPLES + NATIVE_EXAMPLES)
@pytest.mark.parametrize("mistake, form", [("wrong address", "HOST:PORT"), ("wrong address", "[ADDRESS]:PORT"),
                                           ("wrong kind", "HOST PORT"), ("connection broken", "HOST PORT")])
def test_a_mistake_ends_the_example_with_one_line(build_dir, standins, closed_port, example, mistake, form):
    kind = "Rallyhub" if example in RALLYHUB_EXAMPLES else "test server"
    other = "test server" if kind == "Rallyhub" else "Rallyhub"
    if mistake == "wrong address":
        # The stand-ins listen on 127.0.0.1 alone: nothing answers on ::1.
        address = "[::1]" if form == "[ADDRESS]:PORT" else "127.0.0.1"
        port, expected = closed_port, f"cannot connect to {address}:{closed_port}: Failed to connect with the "
    elif mistake == "wrong kind":
        port = standins[other].port
        expected = f"127.0.0.1:{port} is a {other}, not a {kind}: this example needs a {kind}\n"
    else:
        standins[kind].reset()
        standins[kind].drop_next(EARLY_COMMAND[kind])
        port, expected = standins[kind].port, "lost the connection to the server\n"
    result = _run(build_dir, example, _server_words(example, port, form))
    assert result.returncode == 1, result.stdout + result.stderr
    assert result.stderr.startswith(expected) and result.stderr.count("\n") == 1, result.stderr


@pytest.mark.parametrize("example", PYTHON_EXAMPLES)
def test_ctrl_c_ends_the_example_with_one_line(build_dir, standins, example):
    kind = "Rallyhub" if example in RALLYHUB_EXAMPLES else "test server"
    standin = standins[kind]
    standin.reset()
    standin.withhold_next(EARLY_COMMAND[kind])
    # Ctrl-C's default restored in the example: a shell that runs the tests in
    # the background has them ignore it, and a Python started so ignores it too.
    process = subprocess.Popen(_command(build_dir, example, _server_words(example, standin.port)),
                               env=_environment(build_dir), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                               preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    try:
        standin.wait_until_logged(EARLY_COMMAND[kind])  # the example now waits for the withheld reply
        process.send_signal(signal.SIGINT)
        _, stderr = process.communicate(timeout=60)
    finally:
        if process.poll() is None:
            process.kill()
            process.communicate()
    assert (process.returncode, stderr) == (130, "interrupted\n")


def _unwritable_output(output):
    """A descriptor that refuses every write: a pipe whose reader has gone, or a full device."""
    if output == "closed pipe":
        reader, writer = os.pipe()
        os.close(reader)
        return writer
    if not os.path.exists("/dev/full"):
        pytest.skip("no /dev/full here")
    return os.open("/dev/full", os.O_WRONLY)


def _run_with_output(build_dir, example, words, output, python=sys.executable):
    """Runs the example with its output buffered, as from a user's shell, and
    sent where no write succeeds (or with standard output closed)."""
    command = _command(build_dir, example, words, python)
    environment = _environment(build_dir)
    environment.pop("PYTHONUNBUFFERED", None)
    if output == "closed descriptor":
        return subprocess.run(["sh", "-c", 'exec "$@" >&-', "sh", *command], env=environment,
                              stderr=subprocess.PIPE, text=True, timeout=120)
    stdout = _unwritable_output(output)
    try:
        return subprocess.run(command, env=environment, stdout=stdout, stderr=subprocess.PIPE, text=True,
                              timeout=120)
    finally:
        os.close(stdout)


@pytest.mark.parametrize("example", sorted(COMMAND_AFTER_OUTPUT))
@pytest.mark.parametrize("output, ending", [
    ("closed pipe", "done"),
    ("closed descriptor", "done"),
    ("full device", "done"),
    # The server's failure comes first, but the lines buffered before it cannot be written either.
    ("full device", "connection broken"),
])
def test_output_that_cannot_be_written_ends_the_example_with_1(build_dir, standins, example, output, ending):
    standins["test server"].reset()
    if ending == "connection broken":
        standins["test server"].drop_next(COMMAND_AFTER_OUTPUT[example])
    result = _run_with_output(build_dir, example, _server_words(example, standins["test server"].port), output)
    # Quiet when no reader is left; else Python's words for the error, or the C library's.
    no_space = "[Errno 28] No space left on device" if example.endswith(".py") else "No space left on device"
    stderr = f"could not write the output: {no_space}\n" if output == "full device" else ""
    assert (result.returncode, result.stderr) == (1, stderr)


DEBIAN_PYTHON = "/usr/bin/python3"


@pytest.fixture(scope="module", params=["tests' Python", DEBIAN_PYTHON])
def python(request):
    """The Python that runs the example: the tests' own, then Debian's where it
    is another one that loads the build's extension (of the same minor
    version). Python 3.11.7's argparse swallows a failed write of the help,
    3.11.2's raises it."""
    if request.param != DEBIAN_PYTHON:
        return sys.executable
    if not os.path.exists(DEBIAN_PYTHON):
        pytest.skip(f"no {DEBIAN_PYTHON} here")
    probe = "import platform, sys; print(platform.python_version(), sys.implementation.cache_tag)"
    theirs = subprocess.run([DEBIAN_PYTHON, "-c", probe], capture_output=True, text=True, timeout=60).stdout.split()
    ours = [platform.python_version(), sys.implementation.cache_tag]
    if theirs == ours:
        pytest.skip(f"{DEBIAN_PYTHON} is the tests' Python {ours[0]}")
    if theirs[1:] != ours[1:]:
        pytest.skip(f"{DEBIAN_PYTHON} ({' '.join(theirs)}) cannot load the build's extension ({ours[1]})")
    return DEBIAN_PYTHON


@pytest.mark.parametrize("example, output", [
    *[(example, "full device") for example in PYTHON_EXAMPLES],
    ("quickstart.py", "closed pipe"),
    ("quickstart.py", "closed descriptor"),
])
def test_help_that_cannot_be_written_ends_the_example_with_1(build_dir, python, example, output):
    result = _run_with_output(build_dir, example, ["--help"], output, python)
    # Quiet when no reader is left.
    stderr = "could not write the output: [Errno 28] No space left on device\n" if output == "full device" else ""
    assert (result.returncode, result.stderr) == (1, stderr)


def test_help_is_printed_with_status_0(build_dir, python):
    result = subprocess.run(_command(build_dir, "quickstart.py", ["--help"], python), env=_environment(build_dir),
                            capture_output=True, text=True, timeout=120)
    assert (result.returncode, result.stderr) == (0, "")
    assert result.stdout.startswith("usage: quickstart.py [-h] [SERVER ...]\n")


@pytest.mark.parametrize("words", [["--bogus"], ["127.0.0.1:0"]])
def test_a_usage_message_that_cannot_be_written_ends_the_example_with_1(build_dir, python, words):
    if not os.path.exists("/dev/full"):
        pytest.skip("no /dev/full here")
    full = os.open("/dev/full", os.O_WRONLY)
    try:
        result = subprocess.run(_command(build_dir, "quickstart.py", words, python), env=_environment(build_dir),
                                stdout=subprocess.PIPE, stderr=full, text=True, timeout=120)
    finally:
        os.close(full)
    assert (result.returncode, result.stdout) == (1, "")


# Where the start-up is paused for the signal (tests/python/startup_pause):
# as the shared module begins to load Python's signal module (before its
# handler is in place), as the library's package begins to load, as its
# extension module does, and as the example's own imports after the library's
# begin.
@pytest.mark.parametrize("example, module", [
    ("quickstart.py", "signal"),
    *[(example, "flumenll") for example in PYTHON_EXAMPLES],
    ("quickstart.py", "flumenll._flumen"),
    ("quickstart.py", "argparse"),
])
def test_ctrl_c_during_the_start_up_ends_the_example_with_one_line(build_dir, python, example, module):
    reader, writer = os.pipe()
    environment = dict(_environment(build_dir), FLUMEN_TEST_PAUSE_IMPORT=module, FLUMEN_TEST_PAUSE_FD=str(writer),
                       PYTHONPATH=os.pathsep.join([str(HERE / "startup_pause"), str(build_dir / "python")]))
    try:
        process = subprocess.Popen(_command(build_dir, example, ["127.0.0.1:1"], python), env=environment,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, pass_fds=[writer],
                                   preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    finally:
        os.close(writer)
    try:
        readable, _, _ = select.select([reader], [], [], 60)
        assert readable and os.read(reader, 100) == b"paused\n", f"{example} did not begin to import {module}"
        process.send_signal(signal.SIGINT)
        _, stderr = process.communicate(timeout=60)
    finally:
        os.close(reader)
        if process.poll() is None:
            process.kill()
            process.communicate()
    assert (process.returncode, stderr) == (130, "interrupted\n")


def _native_usage(example):
    return f"usage: {example} [-h] [HOST:PORT | [ADDRESS]:PORT | HOST [PORT]]"


@pytest.mark.parametrize("example", NATIVE_EXAMPLES)
@pytest.mark.parametrize("words, error", [
    (["127.0.0.1", "abc"], "'abc' in '127.0.0.1 abc' is not a TCP port number (1 to 65535)"),
    (["127.0.0.1:abc"], "'abc' in '127.0.0.1:abc' is not a TCP port number (1 to 65535)"),
    (["127.0.0.1:0"], "'0' in '127.0.0.1:0' is not a TCP port number (1 to 65535)"),
    (["127.0.0.1", "65536"], "'65536' in '127.0.0.1 65536' is not a TCP port number (1 to 65535)"),
    ([":9002"], "':9002' is not HOST:PORT"),
    (["[::1]9002"], "'[::1]9002' is not [ADDRESS]:PORT"),
    (["127.0.0.1", "9002", "more"], "unexpected argument: more"),
    (["--bogus"], "unknown option: --bogus"),
    (["-x", "127.0.0.1"], "unknown option: -x"),
])
def test_a_command_line_mistake_ends_the_native_example_with_the_usage(build_dir, example, words, error):
    result = _run(build_dir, example, words)
    assert result.returncode == 1
    assert result.stderr == f"{example}: {error}; {_native_usage(example)}\n"


@pytest.mark.parametrize("example", NATIVE_EXAMPLES)
@pytest.mark.parametrize("words", [["-h"], ["--help"], ["127.0.0.1", "--help"]])
def test_help_prints_the_native_examples_usage(build_dir, example, words):
    result = _run(build_dir, example, words)
    assert (result.returncode, result.stderr) == (0, "")
    assert result.stdout.startswith(_native_usage(example) + "\n")


def _readme_rtp_session_command(build_dir):
    """The README's command that runs rtp_session against a stand-in of its own, with
    the build where the tests found it."""
    readme = (ROOT / "README.md").read_text()
    commands = set(re.findall(r"`(examples/run-example [^`]*/rtp_session)`", readme))
    assert len(commands) == 1, commands
    return [str(build_dir / word.removeprefix("build/")) if word.startswith("build/") else word
            for word in commands.pop().split()]


@pytest.mark.parametrize("form", ["README, HOST PORT", "HOST:PORT"])
def test_rtp_session_runs_against_a_stand_in(build_dir, standins, form):
    if form == "HOST:PORT":
        standins["test server"].reset()
        command = _command(build_dir, "rtp_session", [f"127.0.0.1:{standins['test server'].port}"])
    else:
        command = _readme_rtp_session_command(build_dir)
    result = subprocess.run(command, cwd=ROOT, capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stdout + result.stderr
    assert "RTP receiver: SSRC 1234abcd: " in result.stdout and result.stderr == ""


@pytest.fixture
def support(flumen):
    sys.path.insert(0, str(EXAMPLES_DIR))
    try:
        import example_support
    finally:
        sys.path.remove(str(EXAMPLES_DIR))
    return example_support


@pytest.mark.parametrize("words, rules, servers, then", [
    (["10.0.0.9:9000"], {}, [("10.0.0.9", 9000)], None),
    (["10.0.0.9", "9000"], {}, [("10.0.0.9", 9000)], None),
    (["tester"], {}, [("tester", 9002)], None),
    (["[::1]:9000"], {}, [("::1", 9000)], None),
    (["::1", "9000"], {}, [("::1", 9000)], None),
    ([], {"default_host": "127.0.0.1"}, [("127.0.0.1", 9002)], None),
    (["hub"], {"default_port": 9101}, [("hub", 9101)], None),
    (["a:1", "b", "2"], {"count": 2}, [("a", 1), ("b", 2)], None),
    (["a", "b"], {"count": 2}, [("a", 9002), ("b", 9002)], None),
    (["a", "1", "trunk-1-2"], {"then": "INTERFACE"}, [("a", 1)], "trunk-1-2"),
    (["a:1", "trunk-1-2"], {"then": "INTERFACE"}, [("a", 1)], "trunk-1-2"),
    (["a", "trunk-1-2"], {"then": "INTERFACE"}, [("a", 9002)], "trunk-1-2"),
])
def test_the_server_words_name_the_servers(support, words, rules, servers, then):
    arguments = support.parse_arguments(argparse.ArgumentParser(), words, **rules)
    assert arguments.servers == servers
    assert arguments.then == then


@pytest.mark.parametrize("words, rules, error", [
    (["a:x"], {}, "'x' in 'a:x' is not a TCP port number"),
    (["a:0"], {}, "'0' in 'a:0' is not a TCP port number"),
    (["a", "65536"], {}, "'65536' in 'a 65536' is not a TCP port number"),
    ([":9000"], {}, "':9000' is not HOST:PORT"),
    (["[::1]9000"], {}, "'[::1]9000' is not [ADDRESS]:PORT"),
    ([], {}, "expected 1 test server(s)"),
    (["a:1"], {"count": 2}, "expected 2 test server(s)"),
    (["a", "1", "b"], {}, "unexpected argument(s): b"),
])
def test_a_malformed_server_ends_with_the_usage(support, capsys, words, rules, error):
    with pytest.raises(SystemExit) as ended:
        support.parse_arguments(argparse.ArgumentParser(prog="example"), words, **rules)
    assert ended.value.code == 2
    assert f"example: error: {error}" in capsys.readouterr().err
