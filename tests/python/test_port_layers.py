"""A port's layer 2 from Python against flumen-simserver: the layer rules,
the MAC address, the encoding, and the checks that need no server."""
import pytest

from simserver import shared_simserver, _module_simserver  # noqa: F401  (fixtures)

HOST = "127.0.0.1"


@pytest.fixture
def port(fm, shared_simserver):
    return fm.ServerAdd(HOST, shared_simserver.port).PortCreate("trunk-1-1")


def test_one_layer_2_for_the_life_of_the_port(flumen, port, shared_simserver):
    with pytest.raises(flumen.ConfigError, match="^Layer 2 not set$"):
        port.Layer2EthIIGet()
    shared_simserver.clear_log()
    ethernet = port.Layer2EthIISet()
    assert shared_simserver.log_names() == []  # nothing to create on the server
    with pytest.raises(flumen.ConfigError, match="^Layer 2 already set$"):
        port.Layer2EthIISet()
    assert port.Layer2EthIIGet().this == ethernet.this
    assert isinstance(ethernet, flumen.Layer2Configuration)


def test_the_mac_address(flumen, port, shared_simserver):
    ethernet = port.Layer2EthIISet()
    assert ethernet.MacGet() == ""
    shared_simserver.clear_log()
    ethernet.MacSet("0A1B.2C3D.4E5F")
    (name, arguments), = shared_simserver.get_log()
    assert name == "Port.SetMAC" and arguments.elements[1].elements == [b"0A1B.2C3D.4E5F"]
    assert ethernet.MacGet() == "0A1B.2C3D.4E5F"
    with pytest.raises(flumen.ConfigError, match="Bad MAC address"):
        ethernet.MacSet("not a mac")
    assert ethernet.MacGet() == "0A1B.2C3D.4E5F"
    assert "0A1B.2C3D.4E5F" in port.DescriptionGet()


def test_the_encoding_lives_in_the_client(flumen, port, shared_simserver):
    ethernet = port.Layer2EthIISet()
    shared_simserver.clear_log()
    assert ethernet.TypeGet() == flumen.EthernetEncoding_DIX == 1
    ethernet.TypeSet(flumen.EthernetEncoding_SNAP)
    assert ethernet.TypeGet() == 0
    ethernet.TypeSet(7)
    assert ethernet.TypeGet() == 7
    assert shared_simserver.log_names() == []
    for value, error in [(2 ** 31, OverflowError), ("DIX", TypeError)]:
        with pytest.raises(error) as raised:
            ethernet.TypeSet(value)
        assert str(raised.value) == ("in method 'EthernetConfiguration_TypeSet', "
                                     "argument 2 of type 'API::EthernetEncoding'")


def test_checks_without_a_server(flumen):
    assert flumen.EthernetConfiguration.IsValidMacAddress("00-11.22:33-44-55")
    assert not flumen.EthernetConfiguration.IsValidMacAddress(" 00:11:22:33:44:55")
    assert [flumen.ParseEthernetEncoding(t) for t in ("dix", "Snap")] == [1, 0]
    with pytest.raises(flumen.ConfigError, match="EthernetEncoding:  DIX$"):
        flumen.ParseEthernetEncoding(" DIX")
    assert flumen.ConvertEthernetEncodingToString(0) == "SNAP"
    with pytest.raises(RuntimeError, match="InvalidEnumException"):
        flumen.ConvertEthernetEncodingToString(2)
