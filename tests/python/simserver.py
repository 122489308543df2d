"""Starting and steering flumen-simserver from Python tests.

    from simserver import SimServer, simserver   # simserver: a pytest fixture

    def test_something(simserver):
        simserver.fail_next("Port.Start", ["DomainError", "ConfigError"], "no link")
        with simserver.connect() as conn:          # a wire.Connection
            ...
        assert simserver.log_names() == [...]

The server listens on 127.0.0.1 and a free port. `SimServer` is also a
context manager for use outside pytest. The control methods send the "Sim."
commands over a connection of their own, opened on first use.
"""
from __future__ import annotations

import os
import pathlib
import select
import subprocess
import tempfile
import time
from typing import Callable

import pytest

import wire
from wire import Node, i32, i64, lst, s

HOST = "127.0.0.1"
START_TIMEOUT = 10.0
STOP_TIMEOUT = 5.0


class SimServer:
    def __init__(self, build_dir: os.PathLike | str, *, log_level: str = "WARNING", extra_args=(),
                 preexec_fn=None):
        self.executable = pathlib.Path(build_dir) / "simserver" / "flumen-simserver"
        if not self.executable.is_file():
            raise FileNotFoundError(f"{self.executable} not built")
        self.args = [str(self.executable), "--port", "0", "--log-level", log_level, *extra_args]
        self.preexec_fn = preexec_fn
        self.process: subprocess.Popen | None = None
        self.port: int | None = None
        self._stderr = None
        self._control: wire.Connection | None = None

    # -- life cycle ---------------------------------------------------------

    def start(self) -> "SimServer":
        self._stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen(self.args, stdout=subprocess.PIPE, stderr=self._stderr,
                                        preexec_fn=self.preexec_fn)
        try:
            line = self._read_first_line()
            prefix = f"listening on {HOST}:"
            if not line.startswith(prefix):
                raise RuntimeError(f"unexpected first line {line!r}")
            self.port = int(line[len(prefix):])
        except Exception:
            self.stop()
            raise
        return self

    def _read_first_line(self) -> str:
        deadline = time.monotonic() + START_TIMEOUT
        data = b""
        fd = self.process.stdout.fileno()
        while not data.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError(f"flumen-simserver did not start in time: {self.stderr_text()}")
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 1)
                if not chunk:
                    raise RuntimeError(f"flumen-simserver ended: {self.stderr_text()}")
                data += chunk
        return data.decode().strip()

    def stop(self) -> int | None:
        """Terminates the server and waits for it (killing it when it does not end); returns its exit status."""
        if self._control is not None:
            self._control.close()
            self._control = None
        if self.process is None:
            return None
        process, self.process = self.process, None
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=STOP_TIMEOUT)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=STOP_TIMEOUT)
        process.stdout.close()
        return process.returncode

    def running(self) -> bool:
        return self.process is not None and self.process.poll() is None

    def stderr_text(self) -> str:
        if self._stderr is None:
            return ""
        self._stderr.seek(0)
        return self._stderr.read().decode(errors="replace")

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    @property
    def address(self) -> tuple[str, int]:
        return HOST, self.port

    def connect(self, timeout: float = 10.0) -> wire.Connection:
        return wire.Connection(HOST, self.port, timeout=timeout)

    # -- controls -------------------------------------------------------------

    def control(self, name: str, args: Node | None = None) -> Node:
        """Calls a command over the control connection and returns its value."""
        if self._control is None:
            self._control = self.connect()
        return self._control.call(name, args)

    def commands(self) -> list[str]:
        return [n.decode() for n in self.control("RPC.Server.GetCommands").elements]

    def hide_command(self, name: str):
        self.control("Sim.HideCommand", lst(s(name)))

    def restore_command(self, name: str):
        self.control("Sim.RestoreCommand", lst(s(name)))

    def fail_next(self, command: str, type_names: list[str], message: str):
        self.control("Sim.FailNext", lst(s(command), s(*type_names), s(message)))

    def fail_next_with_code(self, command: str, code: int):
        self.control("Sim.FailNextWithCode", lst(s(command), i32(code)))

    def delay_next(self, command: str, milliseconds: int):
        self.control("Sim.DelayNext", lst(s(command), i64(milliseconds)))

    def withhold_next(self, command: str):
        self.control("Sim.WithholdNext", lst(s(command)))

    def release_withheld(self, command: str) -> int:
        """Sends the withheld answers of the command; returns how many."""
        return self.control("Sim.ReleaseWithheld", lst(s(command))).elements[0]

    def object_count(self) -> int:
        """How many server objects exist: interfaces, ports, streams, modifiers, ..."""
        return self.control("Sim.GetObjectCount").elements[0]

    def drop_next(self, command: str):
        self.control("Sim.DropNext", lst(s(command)))

    def drop_all_connections(self):
        """Closes every connection to the server, the control connection included."""
        conn, self._control = self._control or self.connect(), None
        with conn:
            conn.send("Sim.DropAllConnections")
            _wait_for_close(conn)

    @staticmethod
    def drop_connection(conn: wire.Connection):
        """Makes the server close this connection."""
        conn.send("Sim.DropConnection")
        _wait_for_close(conn)

    def get_log(self) -> list[tuple[str, Node]]:
        return [(entry.elements[0].elements[0].decode(), entry.elements[1])
                for entry in self.control("Sim.GetLog").elements]

    def log_names(self) -> list[str]:
        return [name for name, _ in self.get_log()]

    def wait_for_log(self, holds: Callable[[list[str]], bool], timeout: float = 15.0) -> list[str]:
        """Returns the names of the commands received once `holds(names)` is
        true. What a client sends without waiting for an answer (a destroy, a
        shutdown) may still be on its way when the client goes on or ends, and
        the log is read over a connection of its own; the time limit guards
        against a hang only."""
        deadline = time.monotonic() + timeout
        while not holds(names := self.log_names()):
            assert time.monotonic() < deadline, f"the server's log never came to hold what was waited for: {names}"
            time.sleep(0.01)
        return names

    def wait_until_logged(self, command: str, times: int = 1, timeout: float = 15.0) -> list[str]:
        """Returns the names of the commands received once the command is
        among them `times` times (a call whose reply is withheld now waits)."""
        return self.wait_for_log(lambda names: names.count(command) >= times, timeout)

    def clear_log(self):
        self.control("Sim.ClearLog")

    def reset(self):
        self.control("Sim.Reset")

    def freeze_clock(self):
        """Halts the server clock: only advance_clock moves it until reset."""
        self.control("Sim.FreezeClock")

    def advance_clock(self, nanoseconds: int):
        self.control("Sim.AdvanceClock", lst(i64(nanoseconds)))

    def clock(self) -> int:
        """The server clock in nanoseconds, as "Server.GetCurrentTimestamp" answers."""
        return self.control("Server.GetCurrentTimestamp").elements[0]


def _wait_for_close(conn: wire.Connection, timeout: float = 5.0):
    conn.sock.settimeout(timeout)
    while conn.sock.recv(4096):
        pass


@pytest.fixture
def simserver(build_dir):
    """A fresh flumen-simserver for one test."""
    with SimServer(build_dir) as server:
        yield server


@pytest.fixture(scope="module")
def _module_simserver(build_dir):
    with SimServer(build_dir) as server:
        yield server


@pytest.fixture
def shared_simserver(_module_simserver):
    """One flumen-simserver for a whole test module, its controls reset for each test."""
    _module_simserver.reset()
    yield _module_simserver


@pytest.fixture
def sim(shared_simserver):
    """The module's flumen-simserver with its clock frozen: time moves only by advance_clock."""
    shared_simserver.freeze_clock()
    return shared_simserver


def two_ports(server):
    """Two ports of a connected stand-in server: trunk-1-1 at 10.0.0.1/24 and trunk-1-2 at 10.0.0.2/24."""
    made = []
    for number in (1, 2):
        port = server.PortCreate(f"trunk-1-{number}")
        port.Layer2EthIISet().MacSet(f"02:00:00:00:00:0{number}")
        port.Layer3IPv4Set().IpSet(f"10.0.0.{number}/24")
        made.append(port)
    return made


@pytest.fixture
def ports(fm, sim):
    """Two ports on the frozen stand-in (two_ports)."""
    return two_ports(fm.ServerAdd(HOST, sim.port))
