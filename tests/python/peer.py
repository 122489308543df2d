"""A scripted peer of the RPC protocol, for tests of the client.

Built on the independent codec in wire.py: it listens on 127.0.0.1 on a free
port, accepts one connection and runs a script on it in a thread of its own.
A script reads requests and answers them well or badly:

    def script(conn):
        conn.answer_commands(["Port.Start"])
        request = conn.read_request()
        conn.ok(request)

    with ScriptedPeer(script) as peer:
        ...  # point a client at peer.port

Every socket operation has a time-out, so a script never outlives a test by
much; leaving the ``with`` block joins the thread and re-raises what the
script raised.
"""
from __future__ import annotations

import contextlib
import socket
import threading
import time
from dataclasses import dataclass

import wire
from wire import Node, lst, s, i32

COMMAND_LIST = "RPC.Server.GetCommands"


@dataclass
class Request:
    id: int
    name: str
    args: Node


class PeerConnection:
    def __init__(self, sock: socket.socket):
        self.sock = sock
        self.requests: list[Request] = []

    def read_request(self) -> Request:
        message_id, _flags, body = wire.read_frame(self.sock)
        tree = wire.decode(body)
        if tree.kind != wire.LIST or len(tree.elements) != 2 or tree.elements[0].kind != wire.STRING:
            raise ValueError(f"not a request: {tree!r}")
        request = Request(message_id, tree.elements[0].elements[0].decode(), tree.elements[1])
        self.requests.append(request)
        return request

    def send_raw(self, data: bytes):
        self.sock.sendall(data)

    def dribble(self, data: bytes, pause: float = 0.001):
        """Sends the bytes one at a time."""
        for i in range(len(data)):
            self.sock.sendall(data[i:i + 1])
            time.sleep(pause)

    def reply(self, to: Request | int, node: Node, **frame_options) -> bytes:
        """Sends a reply body; the frame options of wire.frame forge faulty frames."""
        message_id = to.id if isinstance(to, Request) else to
        data = wire.frame(wire.encode(node), message_id, **frame_options)
        self.send_raw(data)
        return data

    def ok(self, to: Request | int, value: Node | None = None, **frame_options) -> bytes:
        return self.reply(to, wire.reply_ok(value if value is not None else lst()), **frame_options)

    def error(self, to: Request | int, type_names: list[str], message: str) -> bytes:
        return self.reply(to, wire.reply_error(type_names, message))

    def code(self, to: Request | int, code: int, value: Node | None = None) -> bytes:
        return self.reply(to, lst(i32(code), value if value is not None else lst()))

    def answer_commands(self, names: list[str]) -> Request:
        request = self.read_request()
        if request.name != COMMAND_LIST:
            raise ValueError(f"expected the command list request, got {request.name}")
        self.ok(request, s(*names))
        return request

    def wait_for_close(self):
        """Reads until the client closes its side (or the time-out ends it)."""
        try:
            while self.sock.recv(4096):
                pass
        except OSError:
            pass

    def close(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()


class ScriptedPeer:
    def __init__(self, script, io_timeout: float = 10.0):
        self.script = script
        self.io_timeout = io_timeout
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.listener.settimeout(io_timeout)
        self.port = self.listener.getsockname()[1]
        self.connection: PeerConnection | None = None
        self.failure: BaseException | None = None
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    @property
    def requests(self) -> list[Request]:
        return self.connection.requests if self.connection else []

    def _run(self):
        try:
            sock, _ = self.listener.accept()
        except OSError as e:  # no client came
            self.failure = e
            return
        sock.settimeout(self.io_timeout)
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.connection = PeerConnection(sock)
        try:
            self.script(self.connection)
        except BaseException as e:  # reported by __exit__
            self.failure = e
        finally:
            self.connection.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.thread.join(self.io_timeout + 5)
        self.listener.close()
        if self.thread.is_alive():
            raise AssertionError("the scripted peer did not finish")
        if exc[0] is None and self.failure is not None:
            raise self.failure
        return False


@contextlib.contextmanager
def closed_port():
    """A loopback port where nothing listens, for as long as the block runs:
    bound without address reuse and never listening, so that connections to it
    are refused and no other program can take it meanwhile."""
    with socket.socket() as holder:
        holder.bind(("127.0.0.1", 0))
        yield holder.getsockname()[1]
