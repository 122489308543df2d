"""Connecting to test servers from Python, end to end against flumen-simserver:
the connection and its failures, interfaces, fallbacks for older servers,
users, service information and remote errors."""
import socket
import subprocess
import sys

import pytest

from peer import closed_port
from simserver import SimServer, shared_simserver, _module_simserver  # noqa: F401  (fixtures)

HOST = "127.0.0.1"
SECOND = 1000000000

TEST_INTERFACES = ["trunk-1-1", "trunk-1-2", "trunk-1-3", "trunk-1-4", "nontrunk-1", "nontrunk-2",
                   "trunk-2-1", "trunk-2-2", "usb-1"]


class _Listener:
    """A TCP listener that never accepts: the system completes the connections
    and nothing ever answers on them."""

    def __init__(self, host, port=0):
        self.sock = socket.socket()
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind((host, port))
        self.sock.listen(8)
        self.port = self.sock.getsockname()[1]

    def close(self):
        self.sock.close()


_HANG_UP = """
import socket, sys
listener = socket.socket()
listener.bind((sys.argv[1], 0))
listener.listen(8)
print(listener.getsockname()[1], flush=True)
while True:
    connection, _ = listener.accept()
    connection.close()
"""


class _HangUp:
    """A process that accepts connections on `host` and closes each at once.
    (A process of its own: the library holds the interpreter while it connects.)"""

    def __init__(self, host):
        self.process = subprocess.Popen([sys.executable, "-c", _HANG_UP, host], stdout=subprocess.PIPE, text=True)
        self.port = int(self.process.stdout.readline())

    def close(self):
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()


# -- connecting ---------------------------------------------------------------


def test_connect_with_explicit_port_and_time_out(flumen, fm, shared_simserver):
    first = fm.ServerAdd(HOST, shared_simserver.port)
    second = fm.ServerAdd(HOST, shared_simserver.port, 3 * SECOND)
    assert fm.ServerCount() == 2
    assert [s.ServiceInfoGet().ConnectionPortNumberGet() for s in fm.ServerGet()] == [shared_simserver.port] * 2
    fm.ServerRemove(first)
    assert fm.ServerCount() == 1
    assert fm.ServerGet()[0].TimestampGet() > 0
    assert fm.APIVersionGet() == "2.24.0"
    assert flumen.Flumen_DefaultTimeout == 10 * SECOND
    assert second.ServiceInfoGet().ConnectionHostGet() == HOST


def test_connect_with_the_default_port(fm, build_dir):
    try:
        default_port = SimServer(build_dir, extra_args=["--port", "9002"]).start()
    except RuntimeError:
        pytest.skip("port 9002 is taken on this machine")
    try:
        server = fm.ServerAdd(HOST)
        assert server.ServiceInfoGet().ConnectionPortNumberGet() == 9002
        assert list(server.InterfaceNamesGet()) == TEST_INTERFACES
    finally:
        fm.ServerRemoveAll()
        default_port.stop()


def test_a_closed_port_is_unreachable(flumen, fm):
    with closed_port() as port, pytest.raises(flumen.FlumenServerUnreachable) as error:
        fm.ServerAdd(HOST, port, 2 * SECOND)
    assert error.value.getInfo() == f"{HOST}:{port}"
    assert f"Failed to connect with the Flumen server: {HOST}:{port}" in str(error.value)
    assert fm.ServerCount() == 0


def test_a_server_that_never_answers_is_unreachable_within_the_time_out(flumen, fm):
    silent = _Listener(HOST)
    try:
        with pytest.raises(flumen.FlumenServerUnreachable) as error:
            fm.ServerAdd(HOST, silent.port, 1 * SECOND)
        assert error.value.getInfo() == f"{HOST}:{silent.port}"
    finally:
        silent.close()


@pytest.fixture
def second_loopback():
    """127.0.0.2, where the test can own port 9001; skipped when it cannot be bound."""
    try:
        old_generation = _Listener("127.0.0.2", 9001)
    except OSError:
        pytest.skip("127.0.0.2:9001 cannot be bound here")
    yield old_generation


def test_a_connection_that_breaks_is_incompatible_when_port_9001_answers(flumen, fm, second_loopback):
    hang_up = _HangUp("127.0.0.2")
    try:
        with pytest.raises(flumen.FlumenServerIncompatible) as error:
            fm.ServerAdd("127.0.0.2", hang_up.port, 2 * SECOND)
        assert error.value.getInfo() == "127.0.0.2"
        assert "Please update your server to 2.x." in str(error.value)

        second_loopback.close()
        with pytest.raises(flumen.FlumenServerUnreachable) as error:
            fm.ServerAdd("127.0.0.2", hang_up.port, 2 * SECOND)
        assert error.value.getInfo() == f"127.0.0.2:{hang_up.port}"
    finally:
        hang_up.close()
        second_loopback.close()


@pytest.mark.parametrize("port", [0, 65536, -1])
def test_a_port_outside_the_tcp_range_is_refused(flumen, fm, port):
    with pytest.raises(flumen.ConfigError):
        fm.ServerAdd(HOST, port)


def test_server_add_argument_forms(flumen, fm):
    with pytest.raises(ValueError, match=r"invalid null reference in method 'Flumen_ServerAdd', argument 2 "
                                         r"of type 'std::string const &'"):
        fm.ServerAdd(None)
    for arguments in [(HOST, 9002.0), (HOST, "9002"), (HOST, 2147483648), (HOST, 1, 2, 3), ()]:
        with pytest.raises(NotImplementedError, match="Possible C/C\\+\\+ prototypes are:"):
            fm.ServerAdd(*arguments)


def test_argument_errors_name_the_entry_and_the_type(flumen, server):
    info = server.ServiceInfoGet()
    port = server.PortCreate("trunk-1-1")
    cases = [
        (ValueError, lambda: server.PortCreate(None),
         "invalid null reference in method 'FlumenServer_PortCreate', argument 2 of type 'API::FlumenInterface &'"),
        (TypeError, lambda: flumen.FlumenServerServiceInfo.ConnectionHostGet(server),
         "in method 'FlumenServerServiceInfo_ConnectionHostGet', argument 1 of type "
         "'API::FlumenServerServiceInfo const *'"),
        (TypeError, lambda: flumen.FlumenPort.MDLGet(server),
         "in method 'FlumenPort_MDLGet', argument 1 of type 'API::FlumenPort const *'"),
        (TypeError, lambda: flumen.FlumenServerList().append(server.InterfaceGetByName("trunk-1-1")),
         "in method 'FlumenServerList_append', argument 2 of type 'std::vector< API::FlumenServer * >::value_type'"),
    ]
    for kind, call, text in cases:
        with pytest.raises(kind) as error:
            call()
        assert str(error.value) == text
    assert flumen.ServiceInfo.VersionGet(info) == info.VersionGet()
    assert port.InterfaceNameGet() == "trunk-1-1"
    # Only the server list can be appended to.
    assert not hasattr(flumen.PhysicalInterfaceList, "append") and not hasattr(flumen.UserList, "append")


def test_removed_servers_and_their_objects_are_dead(flumen, fm, shared_simserver):
    server = fm.ServerAdd(HOST, shared_simserver.port)
    interface = server.InterfaceGetByName("trunk-1-1")
    physical = server.PhysicalInterfacesGet()[0]
    info = server.ServiceInfoGet()
    fm.ServerRemove(server)
    for stale in (server, interface, physical, info):
        with pytest.raises(ReferenceError):
            stale.DescriptionGet()
    assert fm.ServerCount() == 0


# -- interfaces -------------------------------------------------------------


def test_physical_and_test_interfaces_are_named_per_type(flumen, server):
    physical = server.PhysicalInterfacesGet()
    assert [p.NameGet() for p in physical] == ["trunk-1", "nontrunk-1", "nontrunk-2", "trunk-2", "usb-1"]
    assert [p.IdGet() for p in physical] == [0, 1, 2, 3, 4]
    assert [p.TypeGet() for p in physical] == [flumen.PhysicalInterfaceType_Trunk,
                                               flumen.PhysicalInterfaceType_NonTrunk,
                                               flumen.PhysicalInterfaceType_NonTrunk,
                                               flumen.PhysicalInterfaceType_Trunk,
                                               flumen.PhysicalInterfaceType_NonTrunkUSB]
    assert [p.FlumenInterfaceCountGet() for p in physical] == [4, 1, 1, 2, 1]
    assert list(server.InterfaceNamesGet()) == TEST_INTERFACES

    usb = physical[4]
    assert (usb.LinkTypeGet(), usb.LinkStatusGet()) == (flumen.LinkType_USB, flumen.LinkStatus_Unplugged)
    assert (usb.MacAddressGet(), usb.VendorNameGet(), usb.ProductNameGet()) == (
        "02:00:00:00:04:01", "Flumen", "Simulated USB adapter")
    assert [i.NameGet() for i in physical[0].FlumenInterfaceGet()] == TEST_INTERFACES[:4]
    assert [p.NameGet() for p in server.PhysicalInterfacesGetByType(flumen.PhysicalInterfaceType_Trunk)] == [
        "trunk-1", "trunk-2"]
    assert len(server.PhysicalInterfacesGetByType(7)) == 0

    member = server.InterfaceGetByName("trunk-2-2")
    assert (member.PortIdGet(), member.SpeedGet(), member.SwitchIdGet()) == (2, 1000000000, 2)
    plain = server.InterfaceGetByName("nontrunk-1")
    assert (plain.PortIdGet(), plain.SpeedGet(), plain.SwitchIdGet()) == (0, 10000000000, 0)
    assert plain.GetPhysicalInterface().NameGet() == "nontrunk-1"
    assert "trunk-1-3" in server.DescriptionGet()


def test_unknown_interface_names(flumen, server):
    for name in ["Trunk-1-1", "trunk-1-1 ", "trunk-1"]:
        with pytest.raises(flumen.ConfigError, match="Flumen interface not found"):
            server.InterfaceGetByName(name)
    with pytest.raises(flumen.ConfigError):
        server.PortCreate(server.PhysicalInterfacesGet()[0], 9)


def test_interface_type_texts(flumen):
    assert flumen.ConvertPhysicalInterfaceTypeToString(flumen.PhysicalInterfaceType_NonTrunkUSB) == "usb"
    assert flumen.ParsePhysicalInterfaceType("NonTrunk") == flumen.PhysicalInterfaceType_NonTrunk
    with pytest.raises(flumen.ConfigError, match="PhysicalInterfaceType: wifi"):
        flumen.ParsePhysicalInterfaceType("wifi")
    with pytest.raises(OverflowError, match="in method 'ConvertPhysicalInterfaceTypeToString', argument 1 of type "
                                            "'API::PhysicalInterfaceType'"):
        flumen.ConvertPhysicalInterfaceTypeToString(2147483648)
    with pytest.raises(RuntimeError):
        flumen.ConvertPhysicalInterfaceTypeToString(5)


# -- older servers ------------------------------------------------------------


def test_fallbacks_of_a_server_without_the_newer_commands(fm, shared_simserver):
    for command in ["Interface.GetSpeed", "Interface.GetSwitchId", "Server.GetSeries", "Server.GetMachineId",
                    "Server.GetServiceID"]:
        shared_simserver.hide_command(command)
    server = fm.ServerAdd(HOST, shared_simserver.port)
    shared_simserver.clear_log()
    plain = server.InterfaceGetByName("nontrunk-1")
    assert (plain.SpeedGet(), plain.SwitchIdGet()) == (1000000000, 1)
    info = server.ServiceInfoGet()
    assert (info.TypeGet(), info.SeriesGet()) == ("FlumenServer", "Simulated 2000")
    assert info.MachineIDGet() == "127.0.0.1"
    assert info.ServiceIDGet() == "FlumenServer:127.0.0.1"
    assert shared_simserver.log_names() == ["Server.GetType"]


def test_an_object_the_server_does_not_offer_is_not_created(flumen, fm, shared_simserver):
    shared_simserver.hide_command("PacketDump.Create")
    server = fm.ServerAdd(HOST, shared_simserver.port)
    with pytest.raises(flumen.UnsupportedFeature, match="PacketDump"):
        server.PacketDumpCreate("trunk-1-1")
    monitor = server.InterfaceMonitorCreate(server.InterfaceGetByName("trunk-1-1"))
    server.InterfaceMonitorDestroy(monitor)
    with pytest.raises(ReferenceError):
        monitor.DescriptionGet()


def test_a_command_the_server_lacks_asks_for_an_update(flumen, fm, shared_simserver):
    shared_simserver.hide_command("Server.GetCurrentTimestamp")
    server = fm.ServerAdd(HOST, shared_simserver.port)
    with pytest.raises(flumen.UnsupportedFeature, match=r"Server\.GetCurrentTimestamp\. Please update your server\."):
        server.TimestampGet()


# -- users and service information ----------------------------------------------


def test_users_are_the_other_clients_and_this_one(flumen, fm, shared_simserver):
    server = fm.ServerAdd(HOST, shared_simserver.port)
    assert [(u.InterfaceGet().NameGet(), u.NameGet()) for u in server.UsersGet()] == [
        ("nontrunk-2", "carol@lab-3"), ("trunk-1-2", "alice@lab-1"), ("trunk-1-2", "bob@lab-2")]
    server.PortCreate("trunk-1-3")
    server.PortCreate("trunk-1-3")  # one connection: one user
    users = server.UsersGet()
    assert len(users) == 4 and not users.empty() and users.size() == 4
    mine = users[3]
    assert mine.InterfaceGet().NameGet() == "trunk-1-3"
    assert "@" in mine.NameGet()
    earlier = users[0]
    server.UsersGet()  # replaces the users of the call before
    with pytest.raises(ReferenceError):
        earlier.NameGet()


def test_service_information(flumen, server, shared_simserver):
    info = server.ServiceInfoGet()
    assert isinstance(info, flumen.ServiceInfo)
    assert (info.TypeGet(), info.SeriesGet(), info.VersionGet(), info.MachineIDGet(), info.ServiceIDGet()) == (
        "FlumenServer", "Simulated 2000", "2.24.0", "sim-machine-0001", "sim-service-0001")
    assert (info.ConnectionHostGet(), info.ConnectionIPAddressGet(), info.ConnectionPortNumberGet()) == (
        HOST, HOST, shared_simserver.port)
    assert list(info.ManagementIPAddressGet()) == [HOST]
    description = info.DescriptionGet()
    assert "Connection.PortNumber" in description and "sim-service-0001" in description


# -- remote errors ----------------------------------------------------------------


@pytest.mark.parametrize("chain, expected", [
    (["TechnicalError"], "TechnicalError"),
    (["DomainError", "ConfigError", "InvalidConfig"], "ConfigError"),
    (["DomainError", "InitializationError", "DHCPFailed"], "DHCPFailed"),
    (["DomainError", "ConfigError", "PortNumberAlreadyUsed"], "PortNumberAlreadyUsed"),
    (["DomainError", "SomethingNewer"], "DomainError"),
    (["NothingKnown"], "TechnicalError"),
])
def test_remote_errors_become_their_classes(flumen, server, shared_simserver, chain, expected):
    shared_simserver.fail_next("Server.GetCurrentTimestamp", chain, "it went wrong")
    with pytest.raises(getattr(flumen, expected)) as error:
        server.TimestampGet()
    assert type(error.value) is getattr(flumen, expected)
    assert "it went wrong" in error.value.getInfo()
    assert server.TimestampGet() > 0  # one call only
