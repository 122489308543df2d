"""Ctrl-C during a call that waits for a server that does not answer: the call
raises the signal's exception, the connection serves the next call with its own
answer, and nothing is half-changed. Each case runs interrupted_program.py in a
subprocess and sends it SIGINT while its call waits for a reply that the
stand-in server withholds or delays, or while the server process is stopped."""
from __future__ import annotations

import json
import os
import pathlib
import select
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from typing import Callable

import pytest

from simserver import SimServer, simserver  # noqa: F401  (fixture)

PROGRAM = pathlib.Path(__file__).resolve().parent / "interrupted_program.py"
# Guards against a hang only: an interrupted call answers within the wait
# hook's interval.
LINE_TIMEOUT = 15.0


class Program:
    """The interrupted program, read line by line with a time limit."""

    def __init__(self, build_dir, port: int, scenario: str):
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen([sys.executable, str(PROGRAM), str(build_dir), str(port), scenario],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr)
        self.buffer = b""

    def line(self) -> str:
        deadline = time.monotonic() + LINE_TIMEOUT
        fd = self.process.stdout.fileno()
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"no line from the program in time; stderr: {self.stderr_text()}")
            if select.select([fd], [], [], left)[0]:
                chunk = os.read(fd, 4096)
                if not chunk:
                    raise AssertionError(f"the program ended early; stderr: {self.stderr_text()}")
                self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode()

    def expect(self, text: str):
        assert self.line() == text

    def go(self):
        self.process.stdin.write(b"go\n")
        self.process.stdin.flush()

    def stderr_text(self) -> str:
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(timeout=LINE_TIMEOUT)
        for pipe in (self.process.stdin, self.process.stdout):
            pipe.close()


def wait_until_logged(sim: SimServer, command: str):
    """Returns once the server has received the command: the call now waits."""
    deadline = time.monotonic() + LINE_TIMEOUT
    while command not in sim.log_names():
        assert time.monotonic() < deadline, f"{command} never reached the server"
        time.sleep(0.01)


@dataclass
class Case:
    scenario: str
    command: str  # what the interrupted call sends
    arm: Callable[[SimServer], None]  # keeps its reply from coming in time
    report: dict  # what the program finds afterwards
    raised: str = "KeyboardInterrupt"
    id: str = field(default="")


def withhold(command):
    return lambda sim: sim.withhold_next(command)


def delay_twice(command, first_ms, second_ms):
    """The interrupted call's answer comes while the next call of the command waits for its own."""
    def arm(sim):
        sim.delay_next(command, first_ms)
        sim.delay_next(command, second_ms)
    return arm


CASES = [
    # A constructor leaves no port behind, and the next one is made.
    Case("port_create", "Port.Create", withhold("Port.Create"), {"ports": 0, "next": 1514}, id="constructor"),
    Case("mdl_get", "Port.GetMDL", delay_twice("Port.GetMDL", 800, 1500), {"next": 2000},
         id="late answer dropped"),
    Case("mac_set", "Port.SetMAC", withhold("Port.SetMAC"), {"cached": "00:00:00:00:00:01"},
         id="setter keeps its value"),
    Case("results_refresh", "Port.GetHistoryCounters/Batch", withhold("Port.GetHistoryCounters/Batch"),
         {"unchanged": True, "next_changes": True}, id="batched refresh changes nothing"),
    Case("own_handler", "Port.GetMDL", withhold("Port.GetMDL"), {"next": 2000}, raised="OwnStop",
         id="program's own handler"),
    # A connection being set up, at either of its two questions, leaves no server behind.
    *[Case("server_add", command, withhold(command), {"servers": 1, "next": 2}, id=f"set-up at {command}")
      for command in ("RPC.Server.GetCommands", "Server.GetInterfaces")],
]


@pytest.mark.parametrize("case", CASES, ids=[case.id for case in CASES])
def test_sigint_breaks_off_a_waiting_call(build_dir, simserver, case: Case):
    program = Program(build_dir, simserver.port, case.scenario)
    try:
        program.expect("ready")
        simserver.clear_log()
        case.arm(simserver)
        program.go()
        program.expect("waiting")
        wait_until_logged(simserver, case.command)
        program.process.send_signal(signal.SIGINT)
        assert program.line() == f"raised {case.raised}"
        assert json.loads(program.line()) == case.report
        assert program.process.wait(timeout=LINE_TIMEOUT) == 0, program.stderr_text()
    finally:
        program.close()


def test_sigint_breaks_off_a_call_to_a_stopped_server(build_dir, simserver):
    program = Program(build_dir, simserver.port, "mdl_get")
    server = simserver.process.pid
    try:
        program.expect("ready")
        os.kill(server, signal.SIGSTOP)
        program.go()
        program.expect("waiting")
        time.sleep(0.3)  # the request is on its way; nothing can answer it
        program.process.send_signal(signal.SIGINT)
        assert program.line() == "raised KeyboardInterrupt"
        os.kill(server, signal.SIGCONT)
        # The server answers the abandoned call first; the next call still gets its own answer.
        assert json.loads(program.line()) == {"next": 2000}
        assert program.process.wait(timeout=LINE_TIMEOUT) == 0, program.stderr_text()
    finally:
        os.kill(server, signal.SIGCONT)
        program.close()
