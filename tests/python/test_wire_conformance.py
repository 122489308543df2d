"""Our body and frame codec held against the official protobuf runtime and zlib.

flumen-wirecheck (tests/wirecheck) runs our C++ codec over many inputs per
launch; wire.py is the independent codec built on the protobuf runtime.
"""
import math
import random
import struct
import subprocess
import zlib

import pytest
from google.protobuf.message import DecodeError

import wire
from wire import DOUBLE, INT32, INT64, LIST, STRING, Node, dbl, i32, i64, lst, s

I32_MIN, I32_MAX = -(2**31), 2**31 - 1
I64_MIN, I64_MAX = -(2**63), 2**63 - 1
INF = float("inf")
NAN = float("nan")


@pytest.fixture(scope="module")
def wirecheck(build_dir):
    program = build_dir / "tests" / "wirecheck" / "flumen-wirecheck"
    if not program.is_file():
        pytest.fail(f"{program} is not built")

    def run(command, lines):
        out = subprocess.run([str(program), command], input="".join(line + "\n" for line in lines),
                             capture_output=True, text=True, check=True, timeout=120)
        answers = out.stdout.splitlines()
        assert len(answers) == len(lines), out.stderr
        return answers

    return run


# ---- the text form that the C++ side reads and writes ---------------------------------

def to_text(node: Node) -> str:
    if node.kind == LIST:
        return "LIST[" + ",".join(to_text(c) for c in node.elements) + "]"
    if node.kind == STRING:
        return "STRING[" + ",".join(_quote(b) for b in node.elements) + "]"
    if node.kind == DOUBLE:
        return "DOUBLE[" + ",".join(repr(float(d)) for d in node.elements) + "]"
    return f"{wire.KIND_NAMES[node.kind]}[" + ",".join(str(v) for v in node.elements) + "]"


def _quote(b: bytes) -> str:
    out = []
    for c in b:
        if c in (0x22, 0x5C):
            out.append("\\" + chr(c))
        elif 0x20 <= c < 0x7F:
            out.append(chr(c))
        else:
            out.append(f"\\x{c:02x}")
    return '"' + "".join(out) + '"'


def from_text(text: str) -> Node:
    node, end = _parse(text, 0)
    assert end == len(text), text
    return node


def _parse(text, pos):
    open_ = text.index("[", pos)
    kind = {v: k for k, v in wire.KIND_NAMES.items()}[text[pos:open_]]
    pos = open_ + 1
    elements = []
    while text[pos] != "]":
        if kind == LIST:
            child, pos = _parse(text, pos)
            elements.append(child)
        elif kind == STRING:
            value, pos = _unquote(text, pos)
            elements.append(value)
        else:
            end = min(i for i in (text.find(",", pos), text.find("]", pos)) if i >= 0)
            token = text[pos:end]
            elements.append(float(token) if kind == DOUBLE else int(token))
            pos = end
        if text[pos] == ",":
            pos += 1
    return Node(kind, elements), pos + 1


def _unquote(text, pos):
    assert text[pos] == '"'
    pos += 1
    out = bytearray()
    while text[pos] != '"':
        if text[pos] == "\\":
            if text[pos + 1] == "x":
                out.append(int(text[pos + 2:pos + 4], 16))
                pos += 4
            else:
                out.append(ord(text[pos + 1]))
                pos += 2
        else:
            out.append(ord(text[pos]))
            pos += 1
    return bytes(out), pos + 1


def same(a: Node, b: Node) -> bool:
    """Equal kinds and elements; doubles bit for bit (so -0.0 differs from 0.0), NaN equals NaN."""
    if a.kind != b.kind or len(a.elements) != len(b.elements):
        return False
    if a.kind == LIST:
        return all(same(x, y) for x, y in zip(a.elements, b.elements))
    if a.kind == DOUBLE:
        return all((math.isnan(x) and math.isnan(y)) or struct.pack("<d", x) == struct.pack("<d", y)
                   for x, y in zip(a.elements, b.elements))
    return a.elements == b.elements


# ---- trees ------------------------------------------------------------------------------

GOLDEN = [
    (i32(), "0802"),
    (i32(5), "08021a0105"),
    (i32(1, 2, 3), "08021a03010203"),
    (i32(-1), "08021a0affffffffffffffffff01"),
    (i64(300), "08032202ac02"),
    (dbl(1.0), "08042a08000000000000f03f"),
    (s("ab"), "080532026162"),
    (s(""), "08053200"),
    (lst(), "0801"),
    (lst(i32(7), s("x")), "0801120508021a010712050805320178"),
]

TABLE = [
    i32(I32_MIN, I32_MAX, 0, -1), i64(I64_MIN, I64_MAX, 0, -1), i64(),
    dbl(-0.0, 0.0, INF, -INF, NAN, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 0.1),
    dbl(), s(), s("", "\0", "a\0b", bytes(range(256))), s(b"x" * 300),
    lst(lst(lst(lst()))), lst(i32(), i64(), dbl(), s(), lst()),
    i32(*range(-100, 100)), i64(*[2**k for k in range(63)]),
    lst(s("Port.Start"), lst(i64(42), i32(1))),
    lst(i32(101), lst(s("DomainError", "ConfigError"), s("bad value"))),
]


def random_double(rng):
    if rng.random() < 0.3:
        return rng.choice([0.0, -0.0, 1.0, -1.5, INF, -INF, NAN, 5e-324, 1.7976931348623157e308, 0.1])
    while True:
        d = struct.unpack("<d", rng.getrandbits(64).to_bytes(8, "little"))[0]
        if not math.isnan(d):  # NaN payloads have no text form; the table covers NaN itself
            return d


def random_int(rng, lo, hi):
    if rng.random() < 0.3:
        return rng.choice([lo, hi, 0, -1, 1])
    if rng.random() < 0.5:
        return rng.randint(-1000, 1000)
    return rng.randint(lo, hi)


def random_tree(rng, depth):
    count = 0 if rng.random() < 0.15 else rng.randint(1, 40 if rng.random() < 0.1 else 6)
    kind = rng.choice([INT32, INT64, DOUBLE, STRING] + ([LIST] if depth > 0 else []))
    if kind == LIST:
        return Node(LIST, [random_tree(rng, depth - 1) for _ in range(count)])
    if kind == INT32:
        return Node(INT32, [random_int(rng, I32_MIN, I32_MAX) for _ in range(count)])
    if kind == INT64:
        return Node(INT64, [random_int(rng, I64_MIN, I64_MAX) for _ in range(count)])
    if kind == DOUBLE:
        return Node(DOUBLE, [random_double(rng) for _ in range(count)])
    return Node(STRING, [bytes(rng.choice([0, 0x22, 0x5C, 0x41, 0xFF, rng.randrange(256)])
                               for _ in range(rng.choice([0, 1, 5, 130]))) for _ in range(count)])


TREES = TABLE + [random_tree(random.Random(seed), 5) for seed in range(400)]


# ---- bodies -----------------------------------------------------------------------------

def test_golden_bodies(wirecheck):
    hexes = wirecheck("encode", [to_text(tree) for tree, _ in GOLDEN])
    decoded = wirecheck("decode", [golden for _, golden in GOLDEN])
    for (tree, golden), ours, back in zip(GOLDEN, hexes, decoded):
        assert wire.encode(tree).hex() == golden
        assert ours == golden
        assert same(from_text(back), tree)
        assert same(wire.decode(bytes.fromhex(golden)), tree)


def test_our_bodies_are_the_runtimes_bytes(wirecheck):
    hexes = wirecheck("encode", [to_text(tree) for tree in TREES])
    for tree, ours in zip(TREES, hexes):
        assert not ours.startswith("ERROR"), (ours, tree)
        assert same(wire.decode(bytes.fromhex(ours)), tree), tree
        assert ours == wire.encode(tree).hex(), tree


def test_runtime_bodies_decode_here(wirecheck):
    answers = wirecheck("decode", [wire.encode(tree).hex() for tree in TREES])
    for tree, answer in zip(TREES, answers):
        assert not answer.startswith("ERROR"), (answer, tree)
        assert same(from_text(answer), tree), tree


def python_decode(body):
    try:
        return wire.decode(body)
    except DecodeError:
        return None


def unpacked(field, values):
    out = b""
    for v in values:
        out += bytes([field << 3]) + _varint(v & 0xFFFFFFFFFFFFFFFF)
    return out


def _varint(v):
    out = bytearray()
    while True:
        out.append((v & 0x7F) | (0x80 if v > 0x7F else 0))
        v >>= 7
        if not v:
            return bytes(out)


HAND_MADE = [
    b"",  # no type
    bytes.fromhex("0807"),  # type outside 1..5
    bytes.fromhex("0800"),
    bytes.fromhex("0801120208021200"),  # a nested child without type
    bytes.fromhex("0802") + unpacked(3, [5, -7]),  # unpacked arrays
    bytes.fromhex("0803") + unpacked(4, [I64_MIN]),
    bytes.fromhex("0802320178"),  # stray field of another kind
    bytes.fromhex("08020c"),  # stray end-group tag
    bytes.fromhex("080200"),  # field number 0
    bytes.fromhex("08021a0380"),  # truncated packed run
    bytes.fromhex("0802480152010a"),  # unknown fields
    bytes.fromhex("1a01050802"),  # type after the values
    bytes.fromhex("08050803"),  # type given twice
    bytes.fromhex("0802" + "1a05" + "ffffffff0f"),  # int32 sent in five bytes
    bytes.fromhex("0802" + "1a0a" + "ffffffffffffffff7f01"),  # int32 from a 64-bit value
    bytes.fromhex("0802" + "1a0b" + "8080808080808080808000"),  # eleven-byte varint
    bytes.fromhex("0801" + "1300" + "14"),  # a group where a message belongs
]


def mutate(body: bytes, rng) -> bytes:
    b = bytearray(body)
    for _ in range(rng.randint(1, 3)):
        op = rng.randrange(4)
        if op == 0 and b:
            b[rng.randrange(len(b))] ^= 1 << rng.randrange(8)
        elif op == 1 and b:
            b[rng.randrange(len(b))] = rng.randrange(256)
        elif op == 2:
            del b[rng.randrange(len(b) + 1):]
        else:
            at = rng.randrange(len(b) + 1)
            b[at:at] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 4)))
    return bytes(b)


def test_both_runtimes_agree_on_hand_made_and_corrupt_bodies(wirecheck):
    rng = random.Random(2024)
    bodies = list(HAND_MADE)
    for tree in TREES:
        body = wire.encode(tree)
        bodies += [mutate(body, rng) for _ in range(4)]
    answers = wirecheck("decode", [b.hex() for b in bodies])
    rejected = 0
    for body, answer in zip(bodies, answers):
        expected = python_decode(body)
        if expected is None:
            rejected += 1
            assert answer == "ERROR Failed to deserialize message.", body.hex()
        else:
            assert not answer.startswith("ERROR"), (body.hex(), answer)
            assert same(from_text(answer), expected), body.hex()
    assert 0 < rejected < len(bodies)  # both outcomes were exercised


def test_nesting_limit_matches_the_runtime(wirecheck):
    def nested(levels):
        tree = i32(1)
        for _ in range(levels):
            tree = lst(tree)
        return tree

    answer, = wirecheck("decode", [wire.encode(nested(100)).hex()])
    assert same(from_text(answer), nested(100))
    # One level more is refused, here as by the protobuf runtime.
    too_deep = wire.encode(nested(101))
    assert python_decode(too_deep) is None
    assert wirecheck("decode", [too_deep.hex()]) == ["ERROR Failed to deserialize message."]


# ---- frames -----------------------------------------------------------------------------

def test_frames_read_by_an_independent_reader(wirecheck):
    rng = random.Random(5)
    bodies = [b"", b"\x08\x02", b"c" * 9999, b"c" * 10000, bytes(rng.randrange(256) for _ in range(12000)),
              wire.encode(lst(*[i64(*range(16)) for _ in range(500)]))]
    frames = [bytes.fromhex(h) for h in wirecheck("frame", [b.hex() for b in bodies])]
    for index, (body, frame) in enumerate(zip(bodies, frames)):
        version, flags, options, message_id, total = wire.parse_header(frame[:12])
        assert (version, options, total) == (1, 0, len(frame))
        assert message_id == index  # the first frame of a process has id 0
        compress = len(body) >= 10000 and len(zlib.compress(body)) < len(body)
        assert flags == (1 if compress else 0)
        assert (zlib.decompress(frame[12:]) if compress else frame[12:]) == body


def test_frames_of_an_independent_writer_are_accepted(wirecheck):
    body = wire.encode(lst(*[i64(*range(16)) for _ in range(2000)]))
    frames = [
        wire.frame(body, 7),
        wire.frame(body, 8, compress=False),
        wire.HEADER.pack(1, 1, 0, 9, 12 + len(zlib.compress(body, 9))) + zlib.compress(body, 9),
        wire.HEADER.pack(1, 0x81, 0, 10, 12 + len(zlib.compress(body, 1))) + zlib.compress(body, 1),
        wire.frame(b"\x08\x02", 11, version=2),
        wire.frame(b"\x08\x02", 12, options=1),
        wire.frame(b"", 13, length=11),
        wire.frame(b"not zlib", 14, flags=1),
    ]
    answers = wirecheck("unframe", [f.hex() for f in frames])
    assert answers[:4] == ["OK " + body.hex()] * 4
    assert answers[4:] == ["REFUSED"] * 4
