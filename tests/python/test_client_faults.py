"""The RPC client against a peer that misbehaves.

The peer is scripted on the independent wire codec (peer.py, wire.py); the
client is the compiled one, run as the program tests/clientdriver, which
performs the calls named on its command line and prints one JSON line per
outcome and per log line. Every case states the error the caller must see and
checks that nothing is left hanging: the driver exits by itself and the peer's
script ends.
"""
from __future__ import annotations

import json
import subprocess
from dataclasses import dataclass
from typing import Callable

import pytest

import wire
from peer import PeerConnection, ScriptedPeer, closed_port
from wire import i32, lst, s

COMMANDS = ["a", "b", "c", "d"]
# A bound on every driver run, so that a hanging client fails the test instead of blocking it.
HANG_LIMIT = 30


@dataclass
class Run:
    events: list[dict]

    @property
    def connect(self) -> dict:
        return next(e for e in self.events if e["event"] == "connect")

    @property
    def calls(self) -> list[dict]:
        return [e for e in self.events if e["event"] == "call"]

    def call(self, name: str) -> dict:
        return next(e for e in self.calls if e["name"] == name)

    def log(self, prefix: str) -> list[str]:
        return [e["text"] for e in self.events if e["event"] == "log" and e["text"].startswith(prefix)]


def run_driver(build_dir, port: int, *actions: str, host: str = "127.0.0.1", timeout: int = 5) -> Run:
    program = build_dir / "tests" / "clientdriver" / "clientdriver"
    assert program.exists(), f"{program} is not built"
    done = subprocess.run([str(program), host, str(port), str(timeout), *actions],
                          capture_output=True, text=True, timeout=HANG_LIMIT)
    assert done.returncode == 0, done.stderr
    return Run([json.loads(line) for line in done.stdout.splitlines()])


def failed_with(event: dict, error: str, message: str | None = None, what: str | None = None):
    assert not event["ok"], event
    assert event["error"] == error, event
    if message is not None:
        assert event["message"] == message, event
    if what is not None:
        assert event["what"] == what, event


# ---- set-up without a peer --------------------------------------------------

@pytest.mark.parametrize("host, port, error, names", [
    pytest.param("127.0.0.1", None, "Client::ConnectionTimeout", ["ConnectionError", "ConnectionTimeout"],
                 id="connection refused"),
    pytest.param("no-such-host.invalid", 9002, "Client::ConnectionError", ["ConnectionError"],
                 id="unresolvable name"),
])
def test_set_up_without_a_peer(build_dir, host, port, error, names):
    with closed_port() as free:
        port = port or free
        run = run_driver(build_dir, port, host=host)
    failed_with(run.connect, error, message=f"{host}:{port}")
    assert run.connect["names"] == names


# ---- faults of a connected peer ---------------------------------------------

@dataclass
class Case:
    script: Callable[[PeerConnection], None]
    actions: list[str]
    check: Callable[[Run, ScriptedPeer], None]
    timeout: int = 5
    id: str = ""


def answered(*replies):
    """A script that lists COMMANDS and then answers each request with the next reply function."""
    def script(conn: PeerConnection):
        conn.answer_commands(COMMANDS)
        for reply in replies:
            reply(conn, conn.read_request())
        conn.wait_for_close()
    return script


def value_of(name):
    return lambda conn, request: conn.ok(request, s(f"value of {name}"))


def ok_value(run: Run, name: str, value: str):
    event = run.call(name)
    assert event["ok"], event
    assert value in event["value"], event


def check_drop(run: Run, peer: ScriptedPeer):
    for name in "abc":
        failed_with(run.call(name), "MessageClient::ConnectionError", what="ConnectionError")
    # Failed in ascending id order: the timing lines are written as each call completes.
    assert [line.split()[1] for line in run.log("RPC: ")] == ["RPC.Server.GetCommands", "a", "b", "c", "d"]
    # A later call fails at once, through the mapper, without touching the wire.
    failed_with(run.call("d"), "Client::ConnectionError", message=f"127.0.0.1:{peer.port}")
    assert [r.name for r in peer.requests] == ["RPC.Server.GetCommands", "a", "b", "c"]


def drop_after(count):
    def script(conn: PeerConnection):
        conn.answer_commands(COMMANDS)
        for _ in range(count):
            conn.read_request()
    return script


def out_of_order(conn: PeerConnection):
    conn.answer_commands(COMMANDS)
    requests = [conn.read_request() for _ in range(3)]
    for request in reversed(requests):
        conn.ok(request, s(f"value of {request.name}"))
    conn.wait_for_close()


def check_out_of_order(run: Run, peer):
    for name in "abc":
        ok_value(run, name, f"value of {name}")


def stray_reply(conn: PeerConnection):
    conn.answer_commands(COMMANDS)
    request = conn.read_request()
    conn.ok(9999, s("stray"))
    conn.ok(request, s("value of a"))
    conn.wait_for_close()


def check_stray(run: Run, peer):
    ok_value(run, "a", "value of a")
    assert run.log("Client received response with unknown message id: ") == [
        "Client received response with unknown message id: 9999"]


def dribbled(conn: PeerConnection):
    conn.answer_commands(COMMANDS)
    request = conn.read_request()
    conn.dribble(wire.frame(wire.encode(wire.reply_ok(s("value of a"))), request.id))
    conn.wait_for_close()


LARGE = "x" * 20000


def compressed(conn: PeerConnection):
    conn.answer_commands(COMMANDS)
    sent = conn.ok(conn.read_request(), s(LARGE))
    assert sent[1] == 1, "the reply was meant to go compressed"
    conn.wait_for_close()


def check_unknown_command(run: Run, peer: ScriptedPeer):
    failed_with(run.call("zzz"), "UnknownCommand", message="zzz", what="UnknownCommand")
    ok_value(run, "a", "value of a")
    listing, call = peer.requests
    assert call.name == "a"
    assert call.id == listing.id + 1, "the refused call must not draw a message id"


def check_destroy(run: Run, peer):
    names = [e["event"] for e in run.events if e["event"] in ("destroyed", "call")]
    assert names == ["destroyed", "call", "call"]
    for name in "ab":
        failed_with(run.call(name), "MessageClient::ConnectionError")


def check_broken(run: Run, peer):
    """A frame the client must refuse breaks the connection: every waiting call fails, later ones at once."""
    for name in "ab":
        failed_with(run.call(name), "MessageClient::ConnectionError")
    failed_with(run.call("c"), "Client::ConnectionError")


def bad_frame(**frame_options):
    def script(conn: PeerConnection):
        conn.answer_commands(COMMANDS)
        request = conn.read_request()
        conn.read_request()
        conn.ok(request, s("value"), **frame_options)
        conn.wait_for_close()
    return script


def raw_after_request(data: bytes):
    def script(conn: PeerConnection):
        conn.answer_commands(COMMANDS)
        conn.read_request()
        conn.read_request()
        conn.send_raw(data)
        conn.wait_for_close()
    return script


def malformed(reply):
    """The body of the reply is wrong; the connection stays usable for the next call."""
    return answered(reply, value_of("b"))


def body(data: bytes):
    return lambda conn, request: conn.send_raw(wire.frame(data, request.id))


def check_malformed(error, text):
    def check(run: Run, peer):
        failed_with(run.call("a"), error)
        assert text in run.call("a")["what"], run.call("a")
        ok_value(run, "b", "value of b")
    return check


def code(number):
    return lambda conn, request: conn.code(request, number)


def remote_error(conn, request):
    conn.error(request, ["DomainError", "ConfigError"], "bad value")


def check_remote_error(run: Run, peer):
    event = run.call("a")
    failed_with(event, "Exception", message="bad value", what="ConfigError")
    assert event["names"] == ["DomainError", "ConfigError"]


def never_answers_listing(conn: PeerConnection):
    conn.read_request()
    conn.wait_for_close()


def close_before_listing(conn: PeerConnection):
    conn.read_request()


def listing_refused(conn: PeerConnection):
    conn.error(conn.read_request(), ["TechnicalError"], "not now")
    conn.wait_for_close()


CASES = [
    Case(close_before_listing, [],
         lambda run, peer: failed_with(run.connect, "MessageClient::ConnectionError", what="ConnectionError"),
         id="accept and close before the command list"),
    # The time-out bounds the whole set-up, the command list included.
    Case(never_answers_listing, [],
         lambda run, peer: failed_with(run.connect, "Client::ConnectionTimeout", message=f"127.0.0.1:{peer.port}"),
         timeout=1, id="command list never answered"),
    Case(listing_refused, [],
         lambda run, peer: failed_with(run.connect, "Exception", message="not now", what="TechnicalError"),
         id="command list answered with a remote error"),
    Case(drop_after(3), ["async:a", "async:b", "async:c", "wait", "call:d"], check_drop,
         id="drop with calls pending"),
    Case(stray_reply, ["call:a"], check_stray, id="reply with an unknown id"),
    Case(out_of_order, ["async:a", "async:b", "async:c", "wait"], check_out_of_order, id="replies out of order"),
    Case(dribbled, ["call:a"], lambda run, peer: ok_value(run, "a", "value of a"), id="reply dribbled byte by byte"),
    Case(compressed, ["call:a"], lambda run, peer: ok_value(run, "a", LARGE), id="compressed reply"),
    Case(answered(remote_error), ["call:a"], check_remote_error, id="code 101 with a chain"),
    Case(answered(code(7)), ["call:a"],
         lambda run, peer: failed_with(run.call("a"), "Client::BadResultCode", message="7", what="BadResultCode"),
         id="result code 7"),
    Case(answered(code(-1)), ["call:a"],
         lambda run, peer: failed_with(run.call("a"), "Client::BadResultCode", message="4294967295"),
         id="result code -1"),
    Case(answered(value_of("a")), ["call:zzz", "call:a"], check_unknown_command, id="command not in the list"),
    Case(answered(), ["async:a", "async:b", "destroy", "wait"], check_destroy,
         id="client destroyed with calls pending"),
    # Frames the client must refuse: the stream cannot be resynchronised after them.
    Case(bad_frame(version=2), ["async:a", "async:b", "wait", "call:c"], check_broken, id="frame version 2"),
    Case(bad_frame(options=1), ["async:a", "async:b", "wait", "call:c"], check_broken, id="frame options 1"),
    Case(bad_frame(flags=1), ["async:a", "async:b", "wait", "call:c"], check_broken, id="flagged body not zlib"),
    Case(raw_after_request(wire.HEADER.pack(1, 0, 0, 0, wire.MAX_TOTAL_LENGTH + 1)),
         ["async:a", "async:b", "wait", "call:c"], check_broken, id="frame longer than allowed"),
    Case(raw_after_request(wire.HEADER.pack(1, 0, 0, 0, 5)),
         ["async:a", "async:b", "wait", "call:c"], check_broken, id="frame shorter than its header"),
    # Bodies the client must refuse: the call fails, the connection stays.
    Case(malformed(body(b"\xff\xff\xff")), ["call:a", "call:b"],
         check_malformed("std::runtime_error", "Failed to deserialize message."), id="body not a message"),
    Case(malformed(body(wire.encode(lst(i32(100))))), ["call:a", "call:b"],
         check_malformed("std::out_of_range", ""), id="reply without a value"),
    Case(malformed(body(wire.encode(lst(s("100"), lst())))), ["call:a", "call:b"],
         check_malformed("Corvane::RPC::BadKind", ""), id="result code not a number"),
    Case(malformed(lambda conn, request: conn.error(request, [], "no class")), ["call:a", "call:b"],
         check_malformed("std::runtime_error", "Malformed reply"), id="remote error without type names"),
]


@pytest.mark.parametrize("case", [pytest.param(c, id=c.id) for c in CASES])
def test_peer_fault(build_dir, case: Case):
    with ScriptedPeer(case.script) as peer:
        run = run_driver(build_dir, peer.port, *case.actions, timeout=case.timeout)
        case.check(run, peer)
