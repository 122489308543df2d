"""The RPC server, as flumen-simserver runs it, against peers that misbehave.

Whatever one peer sends, the server goes on serving the others: a frame it
cannot read ends that peer's session without a reply, a request it cannot
understand gets an error reply, and a peer that stops reading cannot stall it.
"""
import os
import random
import resource
import select
import socket
import struct
import time
import zlib

import pytest

import wire
from simserver import SimServer, shared_simserver, _module_simserver  # noqa: F401  (fixtures)
from wire import RESULT_ERROR, RESULT_OK, frame, i32, lst, s

GET_COMMANDS = wire.encode(wire.request("RPC.Server.GetCommands", lst()))


def assert_serves(server):
    with server.connect() as conn:
        assert b"RPC.Server.GetCommands" in conn.call("RPC.Server.GetCommands").elements


def closed_without_reply(sock, timeout=5.0) -> bool:
    """True when the peer closes the connection and sent nothing before."""
    sock.settimeout(timeout)
    try:
        return sock.recv(1) == b""
    except ConnectionResetError:
        return True


def header(version=1, flags=0, options=0, message_id=1, total=12):
    return wire.HEADER.pack(version, flags, options, message_id, total)


def nested(depth):
    node = i32(1)
    for _ in range(depth):
        node = lst(node)
    return node


UNREADABLE_FRAMES = {
    "version 2": frame(GET_COMMANDS, version=2),
    "version 255": frame(GET_COMMANDS, version=255),
    "options set": frame(GET_COMMANDS, options=0x8000),
    "length above the limit": header(total=wire.MAX_TOTAL_LENGTH + 1),
    "length of all ones": header(total=0xFFFFFFFF),
    "length below the header": header(total=11) + b"\x00" * 64,
    "length zero": header(total=0),
    "compressed flag on a body that is not zlib": frame(GET_COMMANDS, flags=1),
    "truncated zlib stream": frame(zlib.compress(GET_COMMANDS * 1000)[:-8], flags=1, compress=False),
    "zlib stream that inflates beyond the limit": frame(zlib.compress(b"\x00" * (wire.MAX_TOTAL_LENGTH + 1024)),
                                                        flags=1, compress=False),
}


@pytest.mark.parametrize("name", UNREADABLE_FRAMES)
def test_an_unreadable_frame_ends_only_its_session(shared_simserver, name):
    with shared_simserver.connect() as bystander, shared_simserver.connect() as peer:
        assert bystander.call("Sim.Echo", lst(i32(1))) == lst(i32(1))
        peer.sock.sendall(UNREADABLE_FRAMES[name])
        assert closed_without_reply(peer.sock)
        assert bystander.call("Sim.Echo", lst(i32(2))) == lst(i32(2))
    assert_serves(shared_simserver)


UNDERSTOOD_FRAMES_WITHOUT_A_REQUEST = {
    "empty body": b"",
    "body that is not protobuf": b"\xff\xff\xff\xff\x0f",
    "node without its type": bytes.fromhex("0801120208021200"),
    "unknown node type": bytes.fromhex("0807"),
    "a single text, not a LIST": wire.encode(s("RPC.Server.GetCommands")),
    "LIST of one element": wire.encode(lst(s("RPC.Server.GetCommands"))),
    "name that is a number": wire.encode(lst(i32(5), lst())),
    "nesting of 200 levels": wire.encode(lst(s("Sim.Echo"), nested(200))),
    "random bytes": random.Random(7).randbytes(3000),
}


@pytest.mark.parametrize("name", UNDERSTOOD_FRAMES_WITHOUT_A_REQUEST)
def test_a_body_that_is_no_request_gets_an_error_reply(shared_simserver, name):
    with shared_simserver.connect() as conn:
        conn.sock.sendall(frame(UNDERSTOOD_FRAMES_WITHOUT_A_REQUEST[name], 77))
        message_id, reply = conn.receive()
        assert message_id == 77
        assert reply.elements[0] == i32(RESULT_ERROR)
        assert reply.elements[1].elements[0].elements == [b"TechnicalError"]
        # The connection stays usable.
        assert conn.call("Sim.Echo", lst(i32(3))) == lst(i32(3))


def test_random_streams_do_not_hurt_the_server(shared_simserver):
    rng = random.Random(2024)
    for _ in range(20):
        with shared_simserver.connect(timeout=0.2) as peer:
            try:
                peer.sock.sendall(rng.randbytes(rng.randrange(1, 5000)))
                peer.sock.recv(65536)
            except OSError:
                pass
    assert_serves(shared_simserver)


def test_a_frame_cut_short_does_not_hurt_the_server(shared_simserver):
    with shared_simserver.connect() as peer:
        peer.sock.sendall(header(total=wire.MAX_TOTAL_LENGTH) + b"\x00" * 1000)
    with shared_simserver.connect() as peer:
        peer.sock.sendall(frame(GET_COMMANDS)[:7])
    assert_serves(shared_simserver)


def test_a_peer_that_stops_sending_still_gets_its_replies(shared_simserver):
    with shared_simserver.connect() as conn:
        ids = [conn.send("Sim.Echo", lst(i32(n))) for n in range(3)]
        conn.sock.shutdown(socket.SHUT_WR)
        for n, sent in enumerate(ids):
            message_id, reply = conn.receive()
            assert (message_id, reply) == (sent, wire.reply_ok(lst(i32(n))))
        assert conn.sock.recv(1) == b""


def test_a_peer_that_closes_right_after_sending_does_not_hurt_the_server(shared_simserver):
    big = frame(wire.encode(wire.request("Sim.Echo", lst(s(os.urandom(300000))))))
    for _ in range(5):
        with shared_simserver.connect() as conn:
            conn.sock.sendall(big * 5)
    assert_serves(shared_simserver)


def test_a_peer_that_never_reads_does_not_stall_the_others(shared_simserver):
    """Replies pile up for a peer that sends but never reads: the server stops
    reading from it (so its queue stays bounded) and serves everyone else."""
    payload = frame(wire.encode(wire.request("Sim.Echo", lst(s(os.urandom(1 << 20))))))
    with shared_simserver.connect() as hog:
        hog.sock.setblocking(False)
        sent = 0
        stalled = False
        while sent < 300 * len(payload):
            _, writable, _ = select.select([], [hog.sock], [], 1.0)
            if not writable:
                stalled = True
                break
            try:
                sent += hog.sock.send(payload[sent % len(payload):])
            except BlockingIOError:
                pass
        assert stalled, "the server kept reading requests whose replies nobody reads"
        for _ in range(3):
            assert_serves(shared_simserver)
    assert_serves(shared_simserver)


def test_accepting_resumes_after_running_out_of_descriptors(build_dir):
    """With too few descriptors, accepting fails; the server logs it, keeps
    its open sessions, and accepts again once descriptors are free."""
    def few_descriptors():
        resource.setrlimit(resource.RLIMIT_NOFILE, (24, 24))

    with SimServer(build_dir, preexec_fn=few_descriptors) as server:
        with server.connect() as kept:
            crowd = [socket.create_connection(server.address) for _ in range(40)]
            try:
                deadline = time.monotonic() + 10
                while "MessageServer::start_accept ERROR" not in server.stderr_text():
                    assert time.monotonic() < deadline, "accepting never failed"
                    time.sleep(0.05)
                assert kept.call("Sim.Echo", lst(i32(1))) == lst(i32(1))
            finally:
                for sock in crowd:
                    sock.close()
            assert_serves(server)
            assert kept.call("Sim.Echo", lst(i32(2))) == lst(i32(2))
        assert server.running()
