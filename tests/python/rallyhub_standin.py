"""The stand-in Rallyhub (flumen-simserver --rallyhub) and its controls.

    from rallyhub_standin import rallyhub, PHONE, IPHONE   # rallyhub: a pytest fixture

    def test_something(rallyhub, fm):
        hub = fm.RallyhubAdd("127.0.0.1", rallyhub.port)
        rallyhub.hold_device(PHONE)          # scenario steps answer at the next heartbeat
"""
from __future__ import annotations

import pytest

from simserver import SimServer
from wire import Node, i32, i64, lst, s

# The two configured devices.
PHONE = "3f6c1a52-9d1e-4b8a-a1c4-0d2e5f7a9b10"
IPHONE = "8b2d4e6f-1a3c-4e5f-9a7b-2c4d6e8f0a1b"

WIFI, ETHERNET, LOOPBACK = 300, 200, 100


def link_record(link_id: int, ints: dict[int, int], texts: dict[int, str]) -> Node:
    return lst(i64(link_id), lst(i32(*ints), i64(*ints.values())), lst(i32(*texts), s(*texts.values())))


# Every interface carries its SSID (100) and BSSID (101) texts; a wired one names no network.
NO_NETWORK = {100: "", 101: "00:00:00:00:00:00"}


def interface_record(kind: int, name: str, ipv4=(), ints: dict[int, int] | None = None,
                     texts: dict[int, str] = NO_NETWORK, links=()) -> Node:
    ints = ints or {}
    return lst(i32(kind), s(name), s(name), s("00:00:00:00:00:00"), s(*ipv4), s(), s(),
               lst(i32(*ints), i64(*ints.values())), lst(i32(*texts), s(*texts.values())), lst(*links))


class RallyhubStandIn(SimServer):
    def __init__(self, build_dir, **kwargs):
        super().__init__(build_dir, extra_args=("--rallyhub",), **kwargs)

    def clock(self) -> int:
        return self.control("RHDaemon.GetCurrentTimestamp").elements[0]

    def hold_device(self, device: str, held: bool = True):
        self.control("Sim.Rallyhub.HoldDevice", lst(s(device), i32(int(held))))

    def set_unavailable(self, device: str, unavailable: bool = True):
        self.control("Sim.Rallyhub.SetUnavailable", lst(s(device), i32(int(unavailable))))

    def set_interfaces(self, device: str, *records: Node):
        self.control("Sim.Rallyhub.SetInterfaces", lst(s(device), lst(*records)))

    def set_code(self, device: str, which: str, code: int):
        self.control("Sim.Rallyhub.SetCode", lst(s(device), s(which), i32(code)))

    def lock_foreign(self, device: str, identity: str):
        self.control("Sim.Rallyhub.LockForeign", lst(s(device), s(identity)))

    def answer_zero(self, command: str):
        """The next call of an endpoint object's getter answers 0 (or an empty text)."""
        self.control("Sim.Rallyhub.AnswerZero", lst(s(command)))

    def set_start_lead(self, nanoseconds: int):
        self.control("Sim.Rallyhub.SetStartLead", lst(i64(nanoseconds)))


@pytest.fixture
def rallyhub(build_dir):
    """A fresh stand-in Rallyhub for one test."""
    with RallyhubStandIn(build_dir) as server:
        yield server


@pytest.fixture
def fm(flumen):
    """The root object; every Rallyhub added through it is removed after the test."""
    root = flumen.FM()
    yield root
    root.RallyhubRemoveAll()


@pytest.fixture
def hub(fm, rallyhub):
    """A connection to the stand-in Rallyhub."""
    return fm.RallyhubAdd("127.0.0.1", rallyhub.port)


@pytest.fixture
def phone(hub):
    return hub.DeviceGet(PHONE)


@pytest.fixture
def iphone(hub):
    return hub.DeviceGet(IPHONE)
