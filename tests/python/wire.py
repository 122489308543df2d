"""Independent codec of the RPC wire format, built on the official protobuf runtime.

The message schema is described here in Python (no generated code), so that
this codec shares nothing with the C++ implementation it checks.

A value tree is represented as ``Node(kind, elements)`` where kind is one of
LIST, INT32, INT64, DOUBLE, STRING and elements is a list (children for LIST,
``bytes`` for STRING).
"""
from __future__ import annotations

import itertools
import socket
import struct
import zlib
from dataclasses import dataclass, field

from google.protobuf import descriptor_pb2, descriptor_pool, message_factory
from google.protobuf.message import DecodeError

LIST, INT32, INT64, DOUBLE, STRING = 1, 2, 3, 4, 5
KIND_NAMES = {LIST: "LIST", INT32: "INT32", INT64: "INT64", DOUBLE: "DOUBLE", STRING: "STRING"}

HEADER = struct.Struct(">BBHII")
HEADER_SIZE = 12
MAX_TOTAL_LENGTH = 104857600
COMPRESSION_THRESHOLD = 10000
RESULT_OK = 100
RESULT_ERROR = 101


def _message_class():
    fdp = descriptor_pb2.FileDescriptorProto(name="flumen_wire_check.proto", syntax="proto2")
    msg = fdp.message_type.add(name="PbMessage")
    enum = msg.enum_type.add(name="Type")
    for name, number in (("LIST", 1), ("INT32", 2), ("INT64", 3), ("DOUBLE", 4), ("STRING", 5)):
        enum.value.add(name=name, number=number)
    F = descriptor_pb2.FieldDescriptorProto
    msg.field.add(name="type", number=1, label=F.LABEL_REQUIRED, type=F.TYPE_ENUM, type_name=".PbMessage.Type")
    msg.field.add(name="list", number=2, label=F.LABEL_REPEATED, type=F.TYPE_MESSAGE, type_name=".PbMessage")
    for name, number, ftype in (("int32Value", 3, F.TYPE_INT32), ("int64Value", 4, F.TYPE_INT64),
                                ("doubleValue", 5, F.TYPE_DOUBLE)):
        f = msg.field.add(name=name, number=number, label=F.LABEL_REPEATED, type=ftype)
        f.options.packed = True
    msg.field.add(name="stringValue", number=6, label=F.LABEL_REPEATED, type=F.TYPE_BYTES)
    pool = descriptor_pool.DescriptorPool()
    pool.Add(fdp)
    return message_factory.GetMessageClass(pool.FindMessageTypeByName("PbMessage"))


PbMessage = _message_class()


@dataclass
class Node:
    kind: int
    elements: list = field(default_factory=list)

    def __repr__(self):
        return f"{KIND_NAMES.get(self.kind, self.kind)}{self.elements!r}"


def i32(*v):
    return Node(INT32, list(v))


def i64(*v):
    return Node(INT64, list(v))


def dbl(*v):
    return Node(DOUBLE, list(v))


def s(*v):
    return Node(STRING, [x.encode() if isinstance(x, str) else bytes(x) for x in v])


def lst(*children):
    return Node(LIST, list(children))


def to_message(node: Node):
    m = PbMessage()
    _fill(m, node)
    return m


def _fill(m, node):
    m.type = node.kind
    if node.kind == LIST:
        for child in node.elements:
            _fill(m.list.add(), child)
    elif node.kind == INT32:
        m.int32Value.extend(node.elements)
    elif node.kind == INT64:
        m.int64Value.extend(node.elements)
    elif node.kind == DOUBLE:
        m.doubleValue.extend(node.elements)
    elif node.kind == STRING:
        m.stringValue.extend(node.elements)


def from_message(m) -> Node:
    if m.type == LIST:
        return Node(LIST, [from_message(c) for c in m.list])
    if m.type == INT32:
        return Node(INT32, list(m.int32Value))
    if m.type == INT64:
        return Node(INT64, list(m.int64Value))
    if m.type == DOUBLE:
        return Node(DOUBLE, list(m.doubleValue))
    return Node(STRING, list(m.stringValue))


def encode(node: Node) -> bytes:
    return to_message(node).SerializeToString()


def decode(body: bytes) -> Node:
    """Raises DecodeError on malformed bodies and on a missing or unknown type anywhere."""
    m = PbMessage()
    m.ParseFromString(body)  # raises DecodeError on malformed bodies
    # The runtime's parse does not check required fields itself (upb), so do it here.
    if not m.IsInitialized():
        raise DecodeError("PbMessage is missing required fields: " + ", ".join(m.FindInitializationErrors()))
    return from_message(m)


_ids = itertools.count()


def frame(body: bytes, message_id: int | None = None, *, compress: bool = True,
          version: int = 1, flags: int | None = None, options: int = 0, length: int | None = None) -> bytes:
    """A frame as a correct peer builds it; the keyword arguments forge faulty ones."""
    out_flags = 0
    if compress and len(body) >= COMPRESSION_THRESHOLD:
        packed = zlib.compress(body)
        if len(packed) < len(body):
            body, out_flags = packed, 1
    if flags is not None:
        out_flags = flags
    if message_id is None:
        message_id = next(_ids) & 0xFFFFFFFF
    total = HEADER_SIZE + len(body) if length is None else length
    return HEADER.pack(version, out_flags, options, message_id, total) + body


def parse_header(header: bytes):
    version, flags, options, message_id, total = HEADER.unpack(header)
    return version, flags, options, message_id, total


def request(name: str, args: Node) -> Node:
    return lst(s(name), args)


def reply_ok(value: Node) -> Node:
    return lst(i32(RESULT_OK), value)


def reply_error(type_names: list[str], message: str) -> Node:
    return lst(i32(RESULT_ERROR), lst(s(*type_names), s(message)))


def recv_exact(sock: socket.socket, n: int) -> bytes:
    data = bytearray()
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise ConnectionError("peer closed the connection")
        data += chunk
    return bytes(data)


def read_frame(sock: socket.socket):
    """Returns (message_id, flags, body) with the body inflated."""
    version, flags, options, message_id, total = parse_header(recv_exact(sock, HEADER_SIZE))
    if version != 1 or options != 0 or total < HEADER_SIZE or total > MAX_TOTAL_LENGTH:
        raise ValueError(f"bad header: version={version} options={options} total={total}")
    body = recv_exact(sock, total - HEADER_SIZE)
    if flags & 1:
        body = zlib.decompress(body)
    return message_id, flags, body


class Connection:
    """A blocking client of the wire protocol, for tests and fixtures."""

    def __init__(self, host: str, port: int, timeout: float = 10.0):
        self.sock = socket.create_connection((host, port), timeout=timeout)

    def close(self):
        self.sock.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def send(self, name: str, args: Node | None = None) -> int:
        message_id = next(_ids) & 0xFFFFFFFF
        self.sock.sendall(frame(encode(request(name, args if args is not None else lst())), message_id))
        return message_id

    def receive(self):
        message_id, _flags, body = read_frame(self.sock)
        return message_id, decode(body)

    def call(self, name: str, args: Node | None = None) -> Node:
        """Sends one request and returns the reply value; raises RemoteError for code 101."""
        sent = self.send(name, args)
        message_id, reply = self.receive()
        if message_id != sent:
            raise ValueError(f"reply id {message_id} does not answer request {sent}")
        code = reply.elements[0].elements[0]
        value = reply.elements[1]
        if code == RESULT_OK:
            return value
        if code == RESULT_ERROR:
            raise RemoteError([t.decode() for t in value.elements[0].elements], value.elements[1].elements[0].decode())
        raise ValueError(f"unexpected result code {code}")


class RemoteError(Exception):
    def __init__(self, type_names, message):
        super().__init__(f"{'/'.join(type_names)}: {message}")
        self.type_names = type_names
        self.message = message
