"""VLAN tags from Python against flumen-simserver: the stacking limit of the
port's interface, the older server generation, the entries' argument checks
and tags that were removed from their port."""
import pytest

from simserver import shared_simserver, _module_simserver  # noqa: F401  (fixtures)

HOST = "127.0.0.1"


def tagged_port(fm, simserver, interface="trunk-1-1"):
    port = fm.ServerAdd(HOST, simserver.port).PortCreate(interface)
    port.Layer2EthIISet()
    return port


@pytest.mark.parametrize("interface, limit", [("trunk-1-1", 2), ("nontrunk-1", 4), ("usb-1", 0)])
def test_the_port_stacks_as_many_tags_as_its_capability_says(flumen, fm, shared_simserver, interface, limit):
    port = tagged_port(fm, shared_simserver, interface)
    assert port.CapabilityGetByName("Vlan.Stacking").ValueGet().IntegerGet() == limit
    tags = [port.Layer25VlanAdd() for _ in range(limit)]
    with pytest.raises(flumen.ConfigError,
                       match=rf"^Too many VLAN tags\. Maximum allowed number of VLAN tags is {limit}\.$"):
        port.Layer25VlanAdd()
    assert len(port.Layer25VlanGet()) == limit
    for index, tag in enumerate(tags):
        tag.IDSet(10 + index)
    shared_simserver.clear_log()
    assert [tag.IDGet() for tag in port.Layer25VlanGet()] == [10 + i for i in range(limit)]
    assert shared_simserver.log_names() == []  # confirmed values are cached


def test_values_and_what_the_server_refuses(flumen, fm, shared_simserver):
    tag = tagged_port(fm, shared_simserver).Layer25VlanAdd()
    assert (tag.IDGet(), tag.PriorityGet(), tag.DropEligibleGet(), tag.ProtocolIDGet()) == (0, 0, False, 0x8100)
    tag.IDSet(20)
    tag.PrioritySet(7)
    tag.DropEligibleSet(True)
    tag.ProtocolIDSet(0x88a8)
    for setter, value in [(tag.IDSet, 4096), (tag.IDSet, -1), (tag.PrioritySet, 8), (tag.ProtocolIDSet, 0x10000)]:
        with pytest.raises(flumen.ConfigError):
            setter(value)
    assert (tag.IDGet(), tag.PriorityGet(), tag.DropEligibleGet(), tag.ProtocolIDGet()) == (20, 7, True, 0x88a8)
    description = tag.DescriptionGet()
    for line in ("ID: 20", "TPID: 0x88a8", "Priority: 7", "DropEligible: 1"):
        assert line in description


def test_argument_checks_name_the_entry(flumen, fm, shared_simserver):
    tag = tagged_port(fm, shared_simserver).Layer25VlanAdd()
    with pytest.raises(TypeError) as raised:
        tag.DropEligibleSet(1)
    assert str(raised.value) == "in method 'VLANTag_DropEligibleSet', argument 2 of type 'bool'"
    for entry, name in [(tag.IDSet, "IDSet"), (tag.PrioritySet, "PrioritySet"), (tag.ProtocolIDSet, "ProtocolIDSet")]:
        for value, error in [(2 ** 31, OverflowError), ("20", TypeError)]:
            with pytest.raises(error) as raised:
                entry(value)
            assert str(raised.value) == f"in method 'VLANTag_{name}', argument 2 of type 'int32_t'"


def test_an_older_server_has_one_tag_and_the_client_keeps_its_tpid(flumen, fm, shared_simserver):
    shared_simserver.hide_command("VLAN.GetCount")  # before the client connects
    port = tagged_port(fm, shared_simserver)
    tag = port.Layer25VlanAdd()
    shared_simserver.clear_log()
    tag.IDSet(5)
    assert tag.IDGet() == 5
    assert tag.ProtocolIDGet() == 0x8100
    tag.ProtocolIDSet(0x88a8)
    assert tag.ProtocolIDGet() == 0x88a8
    assert shared_simserver.log_names() == ["VLAN.SetId"]
    with pytest.raises(flumen.TechnicalError, match="one VLAN tag per port"):
        port.Layer25VlanAdd()
    assert len(port.Layer25VlanGet()) == 1


def test_a_removed_tag_is_gone_for_python_but_not_for_the_server(flumen, fm, shared_simserver):
    port = tagged_port(fm, shared_simserver)
    first, second = port.Layer25VlanAdd(), port.Layer25VlanAdd()
    held = port.Layer25VlanGet()
    shared_simserver.clear_log()
    port.Layer25VlanRemove(first)
    assert shared_simserver.log_names() == []
    for use in (first.IDGet, lambda: held[0], lambda: list(held)):
        with pytest.raises(ReferenceError, match="VLANTag"):
            use()
    assert held[1].this == second.this
    assert [tag.this for tag in port.Layer25VlanGet()] == [second.this]
    # The server still counts the removed tag: the port is full.
    with pytest.raises(flumen.ConfigError, match="Too many VLAN tags"):
        port.Layer25VlanAdd()
