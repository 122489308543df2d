"""The PPPoE example runs against the stand-in server: a session with PAP and
IPCP, started, printed and terminated, with the password never printed."""
import os
import pathlib
import subprocess
import sys

from simserver import simserver  # noqa: F401  (fixture)
from wire import lst, s

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "pppoe.py"


def _run(build_dir, port, password, *arguments):
    """Runs the example with FLUMEN_PAP_PASSWORD set to password, or unset for None."""
    environment = dict(os.environ, PYTHONPATH=str(pathlib.Path(build_dir) / "python"))
    environment.pop("FLUMEN_PAP_PASSWORD", None)
    if password is not None:
        environment["FLUMEN_PAP_PASSWORD"] = password
    return subprocess.run([sys.executable, str(EXAMPLE), "127.0.0.1", str(port), *arguments], env=environment,
                          capture_output=True, text=True, timeout=120)


def test_the_example_starts_and_terminates_a_session(build_dir, simserver):
    simserver.control("Sim.SetPPPAccount", lst(s("tester"), s("pass-word-42")))
    result = _run(build_dir, simserver.port, "pass-word-42", "--peer-id", "tester")
    assert result.returncode == 0, result.stdout + result.stderr
    for expected in ["PPPoE client on trunk-1-1: Initial", "Session 1 SessionActive", "IPCP local 10.0.",
                     "peer 10.0.0.1", "Password: ********", "PeerID: tester", "Session 1 Terminated"]:
        assert expected in result.stdout, expected
    assert "pass-word-42" not in result.stdout + result.stderr
    assert result.stderr == ""
    names = simserver.log_names()
    assert names.count("PPPoE.Client.Start") == 1 and names.count("PPPoE.Client.Terminate") == 1


def test_refused_credentials_end_the_example_with_1(build_dir, simserver):
    simserver.control("Sim.SetPPPAccount", lst(s("tester"), s("pass-word-42")))
    result = _run(build_dir, simserver.port, "wrong", "--peer-id", "tester")
    assert result.returncode == 1
    assert "Session is not available" in result.stderr


def test_an_unset_password_is_said_on_standard_error(build_dir, simserver):
    result = _run(build_dir, simserver.port, None)
    assert result.returncode == 0, result.stdout + result.stderr
    assert result.stderr == "FLUMEN_PAP_PASSWORD is not set: PAP uses an empty password\n"
    sent = [arguments for name, arguments in simserver.get_log() if name == "PPP.PAP.SetConfig"][-1]
    assert sent.elements[2].elements[0] == b""
