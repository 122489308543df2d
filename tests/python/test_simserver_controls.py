"""The "Sim." controls of flumen-simserver do what they say."""
import socket

import pytest

import wire
from simserver import SimServer, simserver  # noqa: F401  (fixture)
from wire import RESULT_ERROR, RemoteError, dbl, i32, i64, lst, s

ECHO = "Sim.Echo"
CONTROLS = ["Sim.ClearLog", "Sim.DelayNext", "Sim.DropAllConnections", "Sim.DropConnection", "Sim.DropNext",
            "Sim.FailNext", "Sim.FailNextWithCode", "Sim.GetLog", "Sim.GetObjectCount", "Sim.HideCommand",
            "Sim.ReleaseWithheld", "Sim.Reset", "Sim.RestoreCommand", "Sim.WithholdNext"]


def _outward_address():
    """A local address that is not loopback, found without sending anything."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as udp:
        try:
            udp.connect(("192.0.2.1", 9))
        except OSError:
            return None
        address = udp.getsockname()[0]
    return None if address.startswith("127.") else address


def test_lists_its_commands_sorted(simserver):
    commands = simserver.commands()
    assert commands == sorted(commands)
    assert set(["RPC.Server.GetCommands", ECHO] + CONTROLS) <= set(commands)


def test_prints_its_port_and_listens_on_loopback_only(simserver):
    assert simserver.port > 0
    with socket.socket() as probe:
        probe.connect(simserver.address)
        assert probe.getpeername()[0] == "127.0.0.1"
    # An address of another interface is refused.
    outward = _outward_address()
    if outward is None:
        pytest.skip("no non-loopback address on this machine")
    with socket.socket() as probe, pytest.raises(OSError):
        probe.settimeout(2)
        probe.connect((outward, simserver.port))


def test_terminate_ends_it_cleanly(build_dir):
    server = SimServer(build_dir).start()
    assert server.stop() == 0


def test_hidden_commands_are_unlisted_and_unknown(simserver):
    simserver.hide_command(ECHO)
    assert ECHO not in simserver.commands()
    with simserver.connect() as conn, pytest.raises(RemoteError) as error:
        conn.call(ECHO, lst(i32(1)))
    assert (error.value.type_names, error.value.message) == (["UnknownCommand"], ECHO)

    simserver.restore_command(ECHO)
    assert ECHO in simserver.commands()
    with simserver.connect() as conn:
        assert conn.call(ECHO, lst(i32(1))) == lst(i32(1))


def test_control_commands_cannot_be_hidden(simserver):
    with pytest.raises(RemoteError):
        simserver.hide_command("Sim.RestoreCommand")
    assert "Sim.RestoreCommand" in simserver.commands()


def test_fail_next_fails_one_call_with_the_chosen_chain(simserver):
    simserver.fail_next(ECHO, ["DomainError", "ConfigError", "BadIPAddress"], "no such address")
    simserver.fail_next("Absent.Command", ["TechnicalError"], "")  # also for commands the server lacks
    with simserver.connect() as conn:
        with pytest.raises(RemoteError) as error:
            conn.call(ECHO, lst())
        assert error.value.type_names == ["DomainError", "ConfigError", "BadIPAddress"]
        assert error.value.message == "no such address"
        assert conn.call(ECHO, lst(s("again"))) == lst(s("again"))
        with pytest.raises(RemoteError) as error:
            conn.call("Absent.Command", lst(i64(1)))
        assert error.value.type_names == ["TechnicalError"]
        with pytest.raises(RemoteError) as error:
            conn.call("Absent.Command", lst(i64(1)))
        assert error.value.type_names == ["UnknownCommand"]


def test_faults_queue_up_in_the_order_armed(simserver):
    simserver.fail_next(ECHO, ["First"], "1")
    simserver.fail_next_with_code(ECHO, 7)
    with simserver.connect() as conn:
        with pytest.raises(RemoteError, match="First"):
            conn.call(ECHO, lst())
        with pytest.raises(ValueError, match="unexpected result code 7"):
            conn.call(ECHO, lst())
        assert conn.call(ECHO, lst(i32(3))) == lst(i32(3))


@pytest.mark.parametrize("code", [0, 7, 102, -1, 2**31 - 1])
def test_fail_next_with_code_sends_that_code(simserver, code):
    simserver.fail_next_with_code(ECHO, code)
    with simserver.connect() as conn:
        sent = conn.send(ECHO, lst(i32(1)))
        message_id, reply = conn.receive()
    assert message_id == sent
    assert reply == lst(i32(code), lst())


def test_delay_next_answers_after_later_requests(simserver):
    simserver.delay_next(ECHO, 300)
    with simserver.connect() as conn:
        delayed = conn.send(ECHO, lst(s("delayed")))
        prompt = conn.send("RPC.Server.GetCommands")
        first_id, _ = conn.receive()
        second_id, second = conn.receive()
    assert (first_id, second_id) == (prompt, delayed)
    assert second == wire.reply_ok(lst(s("delayed")))


def test_withhold_next_answers_only_when_released(simserver):
    simserver.withhold_next(ECHO)
    with simserver.connect(timeout=0.3) as conn:
        withheld = conn.send(ECHO, lst(s("withheld")))
        answered = conn.send(ECHO, lst(s("answered")))
        message_id, reply = conn.receive()
        assert message_id == answered
        with pytest.raises(socket.timeout):
            conn.receive()
        # The withheld command still ran: it was logged like the other.
        assert simserver.log_names() == [ECHO, ECHO]
        assert simserver.release_withheld(ECHO) == 1
        conn.sock.settimeout(5)
        assert conn.receive() == (withheld, wire.reply_ok(lst(s("withheld"))))
    assert simserver.release_withheld(ECHO) == 0


def test_drop_next_closes_the_callers_connection(simserver):
    simserver.drop_next(ECHO)
    with simserver.connect() as victim, simserver.connect() as bystander:
        victim.send(ECHO, lst())
        assert victim.sock.recv(1) == b""
        assert bystander.call(ECHO, lst(i32(2))) == lst(i32(2))


def test_drop_connection_closes_only_the_caller(simserver):
    with simserver.connect() as caller, simserver.connect() as bystander:
        SimServer.drop_connection(caller)
        assert bystander.call(ECHO, lst(i32(1))) == lst(i32(1))


def test_drop_all_connections_closes_every_connection(simserver):
    with simserver.connect() as first, simserver.connect() as second:
        assert first.call(ECHO, lst()) == lst()
        assert second.call(ECHO, lst()) == lst()
        simserver.drop_all_connections()
        for conn in (first, second):
            conn.sock.settimeout(5)
            assert conn.sock.recv(1) == b""
    # The server goes on, and the controls reconnect.
    assert ECHO in simserver.commands()


def test_log_records_received_commands_in_order_but_no_controls(simserver):
    args = lst(i64(-5), dbl(0.5), s("x", b"\x00y"), lst())
    with simserver.connect() as conn:
        conn.call(ECHO, args)
        conn.call("RPC.Server.GetCommands")
        with pytest.raises(RemoteError):
            conn.call("Port.Start", lst(i64(3)))
    simserver.hide_command(ECHO)
    assert simserver.get_log() == [(ECHO, args), ("RPC.Server.GetCommands", lst()), ("Port.Start", lst(i64(3)))]
    simserver.clear_log()
    assert simserver.get_log() == []


def test_reset_restores_and_disarms_everything(simserver):
    simserver.hide_command(ECHO)
    simserver.fail_next("RPC.Server.GetCommands", ["TechnicalError"], "armed")
    with simserver.connect() as conn:
        conn.call("Sim.Reset")
        assert ECHO in [n.decode() for n in conn.call("RPC.Server.GetCommands").elements]
    assert simserver.get_log() == [("RPC.Server.GetCommands", lst())]


@pytest.mark.parametrize("name,args", [
    ("Sim.FailNext", lst(s(ECHO))),                        # arguments missing
    ("Sim.FailNextWithCode", lst(s(ECHO), i64(7))),        # INT64 where INT32 belongs
    ("Sim.DelayNext", lst(s(ECHO), i64(-1))),              # negative delay
    ("Sim.HideCommand", lst(i32(5))),                      # not a text
    ("Sim.HideCommand", i32()),                            # not a LIST
])
def test_malformed_controls_are_refused_and_change_nothing(simserver, name, args):
    with simserver.connect() as conn:
        reply = conn.send(name, args) and conn.receive()[1]
        assert reply.elements[0] == i32(RESULT_ERROR)
        assert reply.elements[1].elements[0].elements == [b"TechnicalError"]
        assert conn.call(ECHO, lst(i32(1))) == lst(i32(1))


def test_the_frozen_clock_moves_only_by_advances(simserver):
    simserver.freeze_clock()
    frozen = simserver.clock()
    assert simserver.clock() == frozen
    simserver.advance_clock(1_500_000_000)
    assert simserver.clock() == frozen + 1_500_000_000
    with pytest.raises(RemoteError):
        simserver.advance_clock(-1)
    assert simserver.clock() == frozen + 1_500_000_000
    # Reset lets it run on from where it stood, never back.
    simserver.reset()
    running = simserver.clock()
    assert running >= frozen + 1_500_000_000
    assert simserver.clock() > running
