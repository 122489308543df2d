"""A port's capabilities from Python against flumen-simserver: the server's
report completed for older servers, lookup by name, the value types, and
servers whose version text cannot be read."""
import pytest

from simserver import shared_simserver, _module_simserver  # noqa: F401  (fixtures)
from wire import lst, s

HOST = "127.0.0.1"


def connect(fm, sim, version="2.24.0"):
    """A new connection to a server that reports `version` (the client asks it once per connection)."""
    sim.control("Sim.SetServerVersion", lst(s(version)))
    return fm.ServerAdd(HOST, sim.port)


def test_the_servers_report_completed(flumen, fm, shared_simserver):
    server = connect(fm, shared_simserver)
    trunk, usb = server.PortCreate("trunk-1-1"), server.PortCreate("usb-1")
    shared_simserver.clear_log()
    names = [c.NameGet() for c in trunk.CapabilityListGet()]
    assert names[:6] == ["IPv4", "IPv6", "Tx.Latency", "Rx.Latency.Basic", "PacketDump", "Tcp.Restart"]
    assert names[-1] == "Vlan.Stacking" and len(names) == len(set(names)) == 18
    asked = shared_simserver.log_names()
    assert asked.count("Port.CapabilitiesGet") == 1
    trunk.CapabilityIsSupported("IPv6")
    trunk.CapabilityGetByName("IPv6")
    assert shared_simserver.log_names() == asked  # built once

    stacking = trunk.CapabilityGetByName("Vlan.Stacking")
    assert stacking.ValueGet().IntegerGet() == 2
    assert stacking.ValueGet().TypeGet() == flumen.CapabilityValue_Type_INTEGER
    assert stacking.VersionAddedGet() == "2.0.0"
    assert stacking.CapabilityDescriptionGet().startswith("Maximum number of stacked VLANs")
    with pytest.raises(flumen.TechnicalError, match="Capability value is not a boolean!"):
        stacking.ValueGet().BooleanGet()
    l4s = trunk.CapabilityGetByName("Tcp.L4S")
    assert l4s.ValueGet().TypeGet() == flumen.CapabilityValue_Type_BOOLEAN
    assert (l4s.ValueGet().BooleanGet(), l4s.ValueGet().IntegerGet()) == (True, 1)
    with pytest.raises(flumen.TechnicalError, match="Capability value is not a string!"):
        l4s.ValueGet().StringGet()
    assert "Version Added" in l4s.DescriptionGet()

    assert not usb.CapabilityIsSupported("PacketDump")
    assert not usb.CapabilityIsSupported("Vlan.Stacking")
    assert usb.CapabilityIsSupported("IPv4")

    with pytest.raises(flumen.ConfigError, match="Capability ipv4 is not available!"):
        trunk.CapabilityGetByName("ipv4")
    assert trunk.CapabilityIsSupported("ipv4") is False
    with pytest.raises(TypeError) as error:
        trunk.CapabilityGetByName(5)
    assert str(error.value) == "in method 'FlumenPort_CapabilityGetByName', argument 2 of type 'std::string const &'"
    with pytest.raises(ValueError) as error:
        trunk.CapabilityIsSupported(None)
    assert str(error.value) == ("invalid null reference in method 'FlumenPort_CapabilityIsSupported', "
                                "argument 2 of type 'std::string const &'")
    with pytest.raises(TypeError, match="argument 1 of type 'API::FlumenPort const \\*'"):
        flumen.FlumenPort.CapabilityListGet(stacking)


@pytest.mark.parametrize("version, over_time, packet_dump, l4s", [
    ("2.8.3", False, False, False),
    ("2.19.7", False, True, False),
    ("2.21.0", True, True, False),
    ("3.0.0", True, True, True),
])
def test_servers_without_the_query_by_version(fm, shared_simserver, version, over_time, packet_dump, l4s):
    shared_simserver.hide_command("Port.CapabilitiesGet")
    port = connect(fm, shared_simserver, version).PortCreate("nontrunk-1")
    capabilities = port.CapabilityListGet()
    assert len(capabilities) == 17
    assert port.CapabilityIsSupported("Rx.Latency.Distribution.OverTime") is over_time
    assert port.CapabilityIsSupported("PacketDump") is packet_dump
    assert port.CapabilityIsSupported("Tcp.L4S") is l4s
    assert port.CapabilityGetByName("Vlan.Stacking").ValueGet().IntegerGet() == 4


def test_a_version_that_is_no_number_fails_every_capability_call(fm, shared_simserver):
    port = connect(fm, shared_simserver, "2.24.x").PortCreate("trunk-1-1")
    for _ in range(2):
        with pytest.raises(RuntimeError, match="bad_lexical_cast"):
            port.CapabilityListGet()


def test_an_unsupported_config_while_building_the_list_means_not_supported(flumen, fm, shared_simserver):
    port = connect(fm, shared_simserver).PortCreate("trunk-1-1")
    shared_simserver.fail_next("Port.CapabilitiesGet", ["DomainError", "ConfigError", "UnsupportedConfig"], "later")
    assert port.CapabilityIsSupported("IPv4") is False
    # Other errors of the build still reach the caller, and a later call builds anew.
    shared_simserver.fail_next("Port.CapabilitiesGet", ["DomainError", "ConfigError", "InvalidConfig"], "no")
    with pytest.raises(flumen.ConfigError):
        port.CapabilityIsSupported("IPv4")
    assert port.CapabilityIsSupported("IPv4") is True


def test_a_capability_list_is_a_sequence(flumen, fm, shared_simserver):
    port = connect(fm, shared_simserver).PortCreate("trunk-1-3")
    listed = port.CapabilityListGet()
    assert listed[0].NameGet() == "IPv4" and listed[-1].NameGet() == "Vlan.Stacking"
    assert len(listed[1:3]) == 2
    empty = flumen.CapabilityList(2)
    assert len(empty) == 2 and list(empty) == [None, None]
    assert not hasattr(listed, "append")


def test_the_stream_operator_of_the_value_type_takes_only_a_stream(flumen):
    # Nothing in the module hands out a stream object yet.
    with pytest.raises(ValueError) as error:
        flumen.__lshift__(None, flumen.CapabilityValue_Type_STRING)
    assert str(error.value) == "invalid null reference in method '__lshift__', argument 1 of type 'std::ostream &'"
    for other in (5, "stream", flumen.CapabilityList()):
        with pytest.raises(TypeError) as error:
            flumen.__lshift__(other, flumen.CapabilityValue_Type_STRING)
        assert str(error.value) == "in method '__lshift__', argument 1 of type 'std::ostream &'"
