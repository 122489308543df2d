"""Ports from Python, end to end against flumen-simserver: creation,
description, maximum frame size, start and stop (alone, per server and across
servers), destruction, and what happens to objects that died."""
import os
import pathlib
import subprocess
import sys
import textwrap

import pytest

from simserver import SimServer, shared_simserver, _module_simserver  # noqa: F401  (fixtures)

HOST = "127.0.0.1"


@pytest.fixture(scope="module")
def second_simserver(build_dir):
    with SimServer(build_dir) as other:
        yield other


def _port_list(flumen, *ports):
    result = flumen.FlumenPortList()
    for port in ports:
        result.append(port)
    return result


def _id_lists(simserver, command):
    """The id lists of every `command` the server received."""
    return [entry.elements[0].elements for name, entry in simserver.get_log() if name == command]


def test_a_port_is_created_described_and_destroyed(flumen, server, shared_simserver):
    shared_simserver.clear_log()
    port = server.PortCreate("trunk-1-2")
    assert shared_simserver.log_names() == ["Port.Create"]
    assert port.InterfaceNameGet() == "trunk-1-2"
    assert (port.InterfaceSpeedGet(), port.InterfaceSwitchIdGet()) == (1000000000, 1)
    assert port.ServerGet().ServiceInfoGet().ConnectionPortNumberGet() == shared_simserver.port
    description = port.DescriptionGet()
    assert description.index("MDL") < description.index("Maximum MDL") < description.index("Name")
    assert "1514" in description and "9018" in description and "trunk-1-2" in description

    interface = server.InterfaceGetByName("trunk-1-2")
    assert interface.PortCountGet() == 1
    assert list(interface.PortGet())[0].InterfaceNameGet() == "trunk-1-2"
    same = server.PortGet()[0]
    assert same.this == port.this

    server.PortDestroy(port)
    assert interface.PortCountGet() == 0
    server.TimestampGet()  # after the fire-and-forget destroy on the same connection
    assert "Port.Destroy" in shared_simserver.log_names()
    for stale in (port, same):
        with pytest.raises(ReferenceError):
            stale.MDLGet()


def test_ports_by_physical_interface_and_index(flumen, server):
    trunk, plain = server.PhysicalInterfacesGet()[0], server.PhysicalInterfacesGet()[1]
    assert server.PortCreate(trunk, 3).InterfaceNameGet() == "trunk-1-3"
    assert server.PortCreate(plain, 17).InterfaceNameGet() == "nontrunk-1"
    assert server.PortCreate(server.InterfaceGetByName("usb-1")).InterfaceNameGet() == "usb-1"
    assert [p.InterfaceNameGet() for p in server.PortGet()] == ["trunk-1-3", "nontrunk-1", "usb-1"]
    with pytest.raises(ValueError, match=r"argument 2 of type 'API::FlumenInterface &'"):
        server.PortCreate(None)
    with pytest.raises(NotImplementedError):
        server.PortCreate(trunk)


def test_maximum_frame_size(flumen, server):
    port = server.PortCreate("nontrunk-2")
    assert (port.MDLGet(), port.MDLMaximumGet()) == (1514, 9018)
    port.MDLSet(9000)
    assert port.MDLGet() == 9000
    with pytest.raises(flumen.ConfigError, match="MDL 1 outside"):
        port.MDLSet(True)  # a bool is an int
    for too_large in [9019, 2147483648, 4294967295]:
        with pytest.raises(flumen.ConfigError, match=f"MDL {too_large} outside"):
            port.MDLSet(too_large)
    assert port.MDLGet() == 9000
    with pytest.raises(TypeError, match=r"in method 'FlumenPort_MDLSet', argument 2 of type 'u_int32'"):
        port.MDLSet(1.5)
    for out_of_range in [-1, 2 ** 32]:
        with pytest.raises(OverflowError, match=r"argument 2 of type 'u_int32'"):
            port.MDLSet(out_of_range)


def test_a_refused_value_is_a_config_error(flumen, server, shared_simserver):
    port = server.PortCreate("trunk-1-1")
    shared_simserver.fail_next("Port.SetMDL", ["DomainError", "ConfigError", "InvalidConfig"], "no jumbo frames")
    with pytest.raises(flumen.ConfigError, match="no jumbo frames"):
        port.MDLSet(9000)


def test_start_stop_and_clear_one_port(flumen, server, shared_simserver):
    port = server.PortCreate("trunk-1-4")
    shared_simserver.clear_log()
    port.Start()
    port.Stop()
    port.ResultClear()
    assert shared_simserver.log_names() == ["Port.Start", "Port.Stop", "Port.ResetCounters"]


def test_a_server_starts_its_ports_with_one_request(flumen, server, shared_simserver):
    a = server.PortCreate("trunk-1-1")
    b = server.PortCreate("nontrunk-1")
    shared_simserver.clear_log()
    server.PortsStart(_port_list(flumen, b, a, b))
    server.PortsStopAll()
    server.PortsStart(flumen.FlumenPortList())
    log = shared_simserver.get_log()
    assert [name for name, _ in log] == ["Server.StartPorts", "Server.StopPorts", "Server.StartPorts"]
    started, stopped, empty = (args.elements[0] for _, args in log)
    assert started.elements[0] == started.elements[2] != started.elements[1]
    assert len(stopped.elements) == 2 and len(empty.elements) == 0


def test_the_root_starts_ports_with_one_request_per_server(flumen, fm, shared_simserver, second_simserver):
    one = fm.ServerAdd(HOST, shared_simserver.port)
    two = fm.ServerAdd(HOST, second_simserver.port)
    a1, b1, a2 = one.PortCreate("trunk-1-1"), two.PortCreate("trunk-1-1"), one.PortCreate("trunk-1-2")
    for sim in (shared_simserver, second_simserver):
        sim.clear_log()
    fm.PortsStart(_port_list(flumen, a1, b1, a2))
    fm.PortsStop(_port_list(flumen, b1))
    assert shared_simserver.log_names() == ["Server.StartPorts"]
    assert second_simserver.log_names() == ["Server.StartPorts", "Server.StopPorts"]
    assert len(_id_lists(shared_simserver, "Server.StartPorts")[0]) == 2
    assert len(_id_lists(second_simserver, "Server.StartPorts")[0]) == 1

    # A port of another server is refused before anything is sent.
    with pytest.raises(flumen.ConfigError, match="port of another server"):
        one.PortsStart(_port_list(flumen, a1, b1))
    # So are null and destroyed ports.
    nothing = _port_list(flumen, a1)
    nothing.append(None)
    with pytest.raises(flumen.ConfigError, match="entry 1 is null"):
        fm.PortsStart(nothing)
    two.PortDestroy(b1)
    with pytest.raises(ReferenceError):
        fm.PortsStart(_port_list(flumen, a1, b1))
    assert shared_simserver.log_names() == ["Server.StartPorts"]
    with pytest.raises(TypeError) as error:
        fm.PortsStart([a1])
    assert str(error.value) == ("in method 'Flumen_PortsStart', argument 2 of type "
                                "'std::vector< API::FlumenPort *,std::allocator< API::FlumenPort * > > const &'")
    fm.PortsStartAll()
    fm.PortsStopAll()
    assert shared_simserver.log_names()[-2:] == ["Server.StartPorts", "Server.StopPorts"]


def test_captures_packet_dumps_and_monitors_can_be_created(flumen, server, shared_simserver):
    port = server.PortCreate("trunk-1-1")
    capture = port.RxCaptureBasicAdd()
    assert len(port.RxCaptureBasicGet()) == 1
    dump = server.PacketDumpCreate("trunk-1-1")
    monitor = server.InterfaceGetByName("trunk-1-1").InterfaceMonitorCreate()
    server.PacketDumpDestroy(dump)
    port.RxCaptureBasicRemove(capture)
    assert len(port.RxCaptureBasicGet()) == 0
    for stale in (dump, capture):
        with pytest.raises(ReferenceError):
            stale.DescriptionGet()
    assert monitor.DescriptionGet()


def _run_python(build_dir, code):
    environment = dict(os.environ, PYTHONPATH=str(pathlib.Path(build_dir) / "python"))
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=environment, capture_output=True,
                          text=True, timeout=120)


_SERVER_REMOVALS = {
    "ServerRemove": "fm.ServerRemove(server)",
    "ServerRemoveAll": "fm.ServerRemoveAll()",
    "DestroyInstance": "flumen.Flumen.DestroyInstance()",
}


@pytest.mark.parametrize("count", [2, 3, 20])
@pytest.mark.parametrize("removal", _SERVER_REMOVALS)
def test_removing_a_server_destroys_each_of_its_ports_on_the_server(build_dir, shared_simserver, removal, count):
    # The server would drop the ports with the connection anyway; its log shows what was sent.
    result = _run_python(build_dir, f"""
        from flumenll import flumen
        fm = flumen.FM()
        server = fm.ServerAdd("{HOST}", {shared_simserver.port})
        for i in range({count}):
            server.PortCreate("trunk-1-1" if i % 2 else "nontrunk-1")
        {_SERVER_REMOVALS[removal]}
        """)
    assert result.returncode == 0, result.stderr
    shared_simserver.wait_until_logged("Port.Destroy", count)  # sent without waiting for an answer
    destroyed = _id_lists(shared_simserver, "Port.Destroy")
    assert len(destroyed) == count
    assert len({tuple(ids) for ids in destroyed}) == count


@pytest.mark.parametrize("ending", ["", "flumen.Flumen.DestroyInstance()"])
def test_a_normal_run_leaves_no_leaks(build_dir, shared_simserver, ending):
    result = _run_python(build_dir, f"""
        from flumenll import flumen
        fm = flumen.FM()
        server = fm.ServerAdd("{HOST}", {shared_simserver.port})
        port = server.PortCreate("trunk-1-1")
        port.RxCaptureBasicAdd()
        server.UsersGet()
        port.Start()
        {ending}
        print("done")
        """)
    assert result.returncode == 0, result.stderr
    assert result.stdout == "done\n"
    assert "Leaks detected" not in result.stderr


def test_the_root_is_gone_for_good_after_destroy_instance(build_dir, shared_simserver):
    result = _run_python(build_dir, f"""
        from flumenll import flumen
        fm = flumen.FM()
        server = fm.ServerAdd("{HOST}", {shared_simserver.port})
        flumen.Flumen.DestroyInstance()
        for use in (lambda: server.TimestampGet(), lambda: fm.ServerCount()):
            try:
                use()
            except ReferenceError:
                print("dead")
        try:
            flumen.FM()
        except RuntimeError as error:
            print(error)
        """)
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[:2] == ["dead", "dead"]
    assert lines[2].endswith("FM Instance already destroyed.")


@pytest.mark.parametrize("successor", ['server.PacketDumpCreate("trunk-1-1")', 'server.PortCreate("trunk-1-2")'])
def test_a_port_list_never_reaches_what_took_a_dead_ports_place(build_dir, shared_simserver, successor):
    """A port destroyed while a list holds it leaves its address free; whatever
    the allocator puts there next (a packet dump, another port) is not the
    port: reading it or starting the list raises, nothing crashes and nothing
    is sent. Run apart, so that a crash fails the test instead of the run."""
    shared_simserver.clear_log()
    result = _run_python(build_dir, f"""
        from flumenll import flumen
        fm = flumen.FM()
        server = fm.ServerAdd("{HOST}", {shared_simserver.port})
        port = server.PortCreate("trunk-1-1")
        address = int(port.this)
        lists = {{"made": flumen.FlumenPortList([port]), "returned": server.PortGet()}}
        server.PortDestroy(port)
        held = []
        while len(held) < 50 and int(held[-1].this if held else 0) != address:
            held.append({successor})
        print("reused" if int(held[-1].this) == address else "not reused")
        for name, ports in lists.items():
            for use in (lambda: ports[0], lambda: ports[0].InterfaceNameGet(), lambda: list(ports),
                        lambda: fm.PortsStart(ports), lambda: server.PortsStart(ports)):
                try:
                    reached = use()
                    print(name, "reached", type(reached).__name__)
                except ReferenceError as error:
                    print(name, error)
        held[-1].DescriptionGet()
        print("done")
        """)
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    if lines[0] == "not reused":
        pytest.skip("the allocator gave the address to nothing else")
    assert lines == ["reused"] + [f"{name} the FlumenPort object has been destroyed" for name in ("made", "returned")
                                  for _ in range(5)] + ["done"]
    sent = shared_simserver.log_names()
    assert not {"Server.StartPorts", "Port.Start"} & set(sent), sent
