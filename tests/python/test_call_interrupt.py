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

from rallyhub_standin import rallyhub  # noqa: F401  (fixture)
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


@dataclass
class Case:
    scenario: str
    command: str  # what the interrupted call sends
    arm: Callable[[SimServer], None]  # keeps its reply from coming in time
    report: dict  # what the program finds afterwards
    raised: str = "KeyboardInterrupt"
    id: str = field(default="")
    # What the server received from the interrupted call on, the program's
    # checks included (None: not checked).
    received: list[str] | None = None
    # The call waits once the server has received its command this often.
    times: int = 1
    # Further calls of the program, each interrupted in turn: (arm, times).
    later: list[tuple[Callable[[SimServer], None], int]] = field(default_factory=list)


def unknown(what, remedy):
    """The error of a setting that an interrupted change left unknown."""
    return (f"Incomplete config: {what} is unknown: its last change was interrupted and may or may not have "
            f"reached the server; {remedy}")


def withhold(command):
    return lambda sim: sim.withhold_next(command)


def withhold_second(command):
    def arm(sim):
        sim.delay_next(command, 0)
        sim.withhold_next(command)
    return arm


def delay_twice(command, first_ms, second_ms):
    """The interrupted call's answer comes while the next call of the command waits for its own."""
    def arm(sim):
        sim.delay_next(command, first_ms)
        sim.delay_next(command, second_ms)
    return arm


CASES = [
    Case("mdl_get", "Port.GetMDL", delay_twice("Port.GetMDL", 800, 1500), {"next": 2000},
         id="late answer dropped"),
    # A setter interrupted after its request went out leaves its value unknown.
    *[Case(scenario, command, withhold(command), {"interrupted": interrupted, "set again": again}, id=scenario)
      for scenario, command, interrupted, again in (
          ("mac_set", "Port.SetMAC", "ConfigError", "00:00:00:00:00:03"),
          ("vlan_id_set", "VLAN.SetIdByIndex", 20, 30),
          ("vlan_priority_set", "VLAN.SetPriorityByIndex", 5, 6),
          ("service_name_set", "PPPoE.Client.SetServiceName", "ConfigError", "again"),
          ("chap_secret_set", "PPP.CHAP.SetSecret", "ConfigError", "again"))],
    # A receive tag's kept format and metrics are read again after an interrupted change.
    *[Case(scenario, command, withhold(command), {"format": text, "length": length}, id=scenario)
      for scenario, command, text, length in (
          ("tag_format_set", "OutOfSequence.SetTagFormat", "SequenceNumber-0_CRC", 6),
          ("tag_format_default_set", "OutOfSequence.SetDefaultTagFormat", "SequenceNumber-0", 6),
          ("tag_metrics_set", "OutOfSequence.SetTagMetrics", "SequenceNumber-0", 10),
          ("tag_metrics_default_set", "OutOfSequence.SetDefaultTagMetrics", "SequenceNumber-0", 6))],
    # Settings sent together: the other setter names the one to set again.
    Case("frame_size_minimum_set", "Frame.SetGrowingSizeModifier", withhold("Frame.SetGrowingSizeModifier"),
         {"interrupted": "ConfigError", "other": unknown("the minimum", "set it again with MinimumSet"),
          "set again": [100, 1000]}, id="frame size modifier"),
    Case("burst_size_set", "Stream.SetMultipleBurstModifier", withhold("Stream.SetMultipleBurstModifier"),
         {"interrupted": "ConfigError", "other": unknown("the burst size", "set it again with BurstSizeSet"),
          "set again": [3, 10 ** 7]}, id="multiple-burst modifier"),
    Case("stream_size_minimum_set", "Frame.SetGrowingSizeModifier",
         withhold_second("Frame.SetGrowingSizeModifier"), times=2,
         report={"interrupted": "ConfigError", "other": unknown("the minimum", "set it again with MinimumSet"),
                 "set again": [100, 1000], "frame": [100, 1000, 1, 1]}, id="stream size modifier"),
    # Interrupted at a frame's second command (a re-send, which changes nothing),
    # then at its first: the frame's own setters still lead back, once the
    # stream's modifier is gone.
    *[Case(f"{kind}_size_twice_interrupted", command, withhold_second(command), times=2,
           later=[(withhold(command), 1)],
           report={"unknown": ["ConfigError", 1514], "minimum": "accepted", "maximum": "accepted",
                   "frame": [70, 1000]},
           id=f"{kind} size modifier interrupted twice")
      for kind, command in (("growing", "Frame.SetGrowingSizeModifier"), ("random", "Frame.SetRandomSizeModifier"))],
    # A modifier's replacement broken off: the old one stays, claims none of its
    # values, and its setter sends them again.
    Case("burst_replaced", "Stream.SetMultipleBurstModifier", withhold("Stream.SetMultipleBurstModifier"),
         {"interrupted": ["ConfigError"] * 2, "set again": "accepted", "values": [5000, 10]},
         received=["Stream.SetMultipleBurstModifier"] * 2, id="multiple-burst modifier replaced"),
    Case("frame_size_replaced", "Frame.SetRandomSizeModifier", withhold("Frame.SetRandomSizeModifier"),
         {"interrupted": ["ConfigError"] * 4, "set again": "accepted", "values": [100, 1514, 1, 1]},
         id="frame size modifier replaced"),
    Case("stream_size_replaced", "Frame.SetRandomSizeModifier", withhold("Frame.SetRandomSizeModifier"),
         {"interrupted": ["ConfigError"] * 4, "frame": ["ConfigError"] * 4, "set again": "accepted",
          "values": [100, 1514, 1, 1], "frame after": [100, 1514, 1, 1]},
         id="stream size modifier replaced at its first frame"),
    Case("group_start", "ScheduleGroup.Start", withhold("ScheduleGroup.Start"),
         {**dict.fromkeys(("status", "add", "start"),
                          unknown("the status of the group", "call Stop, or Prepare again")),
          "stopped then added": 2}, id="schedule group step"),
    Case("results_refresh", "Port.GetHistoryCounters/Batch", withhold("Port.GetHistoryCounters/Batch"),
         {"unchanged": True, "next_changes": True}, id="batched refresh changes nothing"),
    Case("own_handler", "Port.GetMDL", withhold("Port.GetMDL"), {"next": 2000}, raised="OwnStop",
         id="program's own handler"),
    # A connection being set up, at either of its two questions, leaves no server behind.
    *[Case("server_add", command, withhold(command), {"servers": 1, "next": 2}, id=f"set-up at {command}")
      for command in ("RPC.Server.GetCommands", "Server.GetInterfaces")],
    # The program's handler uses the API while a call waits: refused, nothing sent,
    # and the waiting call ends with the handler's RuntimeError.
    Case("handler_port_destroy", "Port.GetCounters", withhold("Port.GetCounters"), {"ports": 1, "next": 0},
         raised="RuntimeError", received=["Port.GetCounters", "Port.GetCounters"], id="handler destroys a port"),
    Case("handler_stream_add", "Stream.Create", withhold("Stream.Create"), {"ports": 1, "streams": 1},
         raised="RuntimeError", id="handler destroys a constructor's parent"),
    Case("handler_server_remove", "ScheduleGroup.Start", withhold("ScheduleGroup.Start"),
         {"servers": 2, "members": 2}, raised="RuntimeError", id="handler removes a server of a group"),
    Case("handler_frame_destroy", "Port.GetMaximumMDL", withhold("Port.GetMaximumMDL"),
         {"frame": True}, raised="RuntimeError", id="handler destroys a frame"),
    Case("handler_stream_remove", "Stream.GetCounters/Batch", withhold("Stream.GetCounters/Batch"),
         {"streams": 1}, raised="RuntimeError", id="handler removes a refreshed stream"),
    # A handler that catches the refusal, or only sets a flag, lets the call go on.
    Case("handler_catches", "Port.GetMDL", delay_twice("Port.GetMDL", 800, 0), {"refused": [True], "ports": 1},
         raised="nothing", id="handler catches the refusal"),
    Case("handler_sets_flag", "Port.GetMDL", delay_twice("Port.GetMDL", 800, 0), {"flagged": True},
         raised="nothing", id="handler sets a flag"),
    # An object that Python owns, dropped by the handler, goes once the call has returned.
    Case("handler_drops_owned", "Port.GetMDL", delay_twice("Port.GetMDL", 800, 0), {"owned": 0},
         raised="nothing", received=["Port.GetMDL", "Schedule.Destroy"], id="handler drops an owned object"),
    # Garbage that the handler drops, collected when the call has returned: its finalizer may use the API.
    Case("handler_drops_garbage", "Port.GetMDL", delay_twice("Port.GetMDL", 800, 0),
         {"finalized": [None], "ports": 1}, raised="nothing", id="handler drops garbage with a finalizer"),
]


def run(build_dir, server, case: Case):
    """Runs the case's program against `server`, interrupts its call and checks what it reports."""
    program = Program(build_dir, server.port, case.scenario)
    try:
        program.expect("ready")
        for arm, times in [(case.arm, case.times), *case.later]:
            server.clear_log()
            arm(server)
            program.go()
            program.expect("waiting")
            server.wait_until_logged(case.command, times)
            program.process.send_signal(signal.SIGINT)
            line = program.line()
            if case.raised == "nothing":
                assert line.startswith("answered ")
                line = program.line()
            assert line == f"raised {case.raised}"
        assert json.loads(program.line()) == case.report
        # A creation's answer, should it be withheld, would hold the program's end.
        server.release_withheld(case.command)
        if case.received is not None:
            # A destroy goes out without waiting for its answer: wait until that many have arrived.
            names = server.wait_for_log(lambda names: len(names) >= names.index(case.command) + len(case.received))
            assert names[names.index(case.command):][:len(case.received)] == case.received
        assert program.process.wait(timeout=LINE_TIMEOUT) == 0, program.stderr_text()
    finally:
        program.close()


@pytest.mark.parametrize("case", CASES, ids=[case.id for case in CASES])
def test_sigint_breaks_off_a_waiting_call(build_dir, simserver, case: Case):
    run(build_dir, simserver, case)


@pytest.mark.parametrize("scenario, create, destroy", [
    ("port_create", "Port.Create", "Port.Destroy"),
    ("stream_add", "Stream.Create", "Stream.Destroy"),
    ("frame_add", "Frame.Create", "Frame.Destroy"),
    ("field_modifier_add", "FrameModifier.AddIncrementalFieldModifier", "FrameModifier.DestroyFieldModifier"),
    ("trigger_add", "Trigger.CreateBasic", "Trigger.Destroy"),
    ("latency_add", "Latency.Basic.Create", "Latency.Basic.Destroy"),
    ("http_client_add", "HTTP.Client.Create", "HTTP.Client.Destroy"),
])
def test_a_broken_off_creation_leaves_nothing_once_its_answer_comes(build_dir, simserver, scenario, create, destroy):
    # The constructor makes no proxy. The server made the object all the same;
    # its late answer makes the client destroy it, so that nothing is left
    # that could block another (a frame holds one field modifier), and the
    # parent takes a new one.
    program = Program(build_dir, simserver.port, scenario)
    try:
        before = _break_off_creation(program, simserver, create)
        simserver.wait_until_logged(destroy)
        assert simserver.object_count() == before
        program.go()
        assert json.loads(program.line()) == {"made": 1}
        assert program.process.wait(timeout=LINE_TIMEOUT) == 0, program.stderr_text()
    finally:
        program.close()


@pytest.mark.parametrize("scenario, create, protocol", [
    ("ipv4_stack_set", "IPv4.AddIPv4Protocol", "IPv4"),
    ("ipv6_stack_set", "IPv6.AddIPv6Protocol", "IPv6"),
    ("dhcp4_get", "DHCPv4.Create", "DHCPv4"),
    ("dhcp6_get", "DHCPv6.Create", "DHCPv6"),
])
def test_a_broken_off_creation_that_no_command_undoes_blocks_the_next_in_its_place(build_dir, simserver, scenario,
                                                                                   create, protocol):
    # A port holds one of each; no command destroys them, so the server keeps
    # the one that the late answer names and refuses the next, naming the protocol.
    program = Program(build_dir, simserver.port, scenario)
    try:
        _break_off_creation(program, simserver, create)
        program.go()
        assert json.loads(program.line()) == {"again": f"Not allowed: Protocol {protocol} is in use"}
        assert program.process.wait(timeout=LINE_TIMEOUT) == 0, program.stderr_text()
    finally:
        program.close()


def _break_off_creation(program, simserver, create):
    """Interrupts the program's creation while the server withholds its answer,
    then lets the answer go; gives the server's object count from before."""
    program.expect("ready")
    simserver.clear_log()
    before = simserver.object_count()
    simserver.withhold_next(create)
    program.go()
    program.expect("waiting")
    simserver.wait_until_logged(create)
    program.process.send_signal(signal.SIGINT)
    assert program.line() == "raised KeyboardInterrupt"
    assert simserver.object_count() == before + 1
    assert simserver.release_withheld(create) == 1
    return before


def test_another_thread_that_a_handler_lets_in_is_refused_saying_why(build_dir, simserver):
    # The handler waits for a thread of its own, which calls the API: waiting
    # its turn, it would wait for the handler, and the handler for it.
    program = Program(build_dir, simserver.port, "handler_lets_a_thread_in")
    try:
        program.expect("ready")
        simserver.clear_log()
        simserver.withhold_next("Port.GetMDL")
        program.go()
        program.expect("waiting")
        simserver.wait_until_logged("Port.GetMDL")
        program.process.send_signal(signal.SIGINT)
        program.expect("handled")
        assert simserver.release_withheld("Port.GetMDL") == 1
        program.expect("answered 1000")
        program.expect("raised nothing")
        assert json.loads(program.line()) == {"other thread": [
            "FlumenPort_MDLGet: the flumen API cannot be used from another thread while a signal handler runs during "
            "a call of the main thread that waits for a server; call it once that call has returned"]}
        assert program.process.wait(timeout=LINE_TIMEOUT) == 0, program.stderr_text()
        assert simserver.log_names().count("Port.GetMDL") == 1
    finally:
        program.close()


@pytest.mark.parametrize("scenario, command", [
    ("endpoint_prepare", "MobileDevice.Prepare"),
    ("endpoint_prepare", "MobileDevice.GetHeartbeatInterval"),
    ("endpoint_prepare", "MobileDevice.GetScenarioHeartbeatInterval"),
    ("endpoint_devices_prepare", "MobileDevice.GetHeartbeatInterval"),
])
def test_an_interrupted_scenario_step_leaves_no_request_behind(build_dir, rallyhub, scenario, command):
    # Whichever round trip of the step was broken off, the next asynchronous
    # step sends its own request, and the waiting step collects it.
    run(build_dir, rallyhub, Case(scenario, command, withhold(command), {"prepared": True}))
    assert rallyhub.log_names().count("MobileDevice.Prepare") == 2


def test_sigint_ends_the_wait_for_a_start_far_ahead(build_dir, rallyhub):
    # Ten minutes of lead, far beyond the time the test waits for the program.
    run(build_dir, rallyhub, Case("endpoint_start_and_wait", "RHDaemon.GetCurrentTimestamp",
                                  lambda hub: hub.set_start_lead(600 * 10 ** 9), {"starting": True}))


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
