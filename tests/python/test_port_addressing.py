"""A port's layer 2.5 and layer 3 from Python against flumen-simserver: the
layer rules of the port, IPv4 addresses and resolution with the server's ARP
cache on its clock, IPv6 addresses, autoconfiguration and neighbour discovery."""
import pytest

from simserver import shared_simserver, _module_simserver  # noqa: F401  (fixtures)

HOST = "127.0.0.1"
SECOND = 1_000_000_000
ARP_LIFETIME = 120 * SECOND


def ethernet_port(server, interface, mac):
    port = server.PortCreate(interface)
    port.Layer2EthIISet().MacSet(mac)
    return port


@pytest.fixture
def pair(server):
    """Two ports on one trunk with their MAC addresses, each with an IPv4 layer 3."""
    ports = []
    for number in (1, 2):
        port = ethernet_port(server, f"trunk-1-{number}", f"02:00:00:00:00:0{number}")
        port.Layer3IPv4Set().IpSet(f"10.0.0.{number}/24")
        ports.append(port)
    return ports


def test_the_layer_rules_of_the_port(flumen, server):
    port = server.PortCreate("trunk-1-1")
    for entry in (port.Layer25VlanAdd, port.Layer3IPv4Set, port.Layer3IPv6Set):
        with pytest.raises(flumen.ConfigError, match="^Layer 2 not set"):
            entry()
    with pytest.raises(flumen.ConfigError, match="^Layer 3 not set"):
        port.Layer3IPv4Get()
    port.Layer2EthIISet()
    ipv4 = port.Layer3IPv4Set()
    for entry in (port.Layer3IPv4Set, port.Layer3IPv6Set):
        with pytest.raises(flumen.ConfigError, match="^Layer 3 already set"):
            entry()
    assert port.Layer3IPv4Get().this == ipv4.this
    assert port.Layer3IPv6Get() is None
    assert isinstance(ipv4, flumen.Layer3Configuration)

    tags = [port.Layer25VlanAdd() for _ in range(2)]
    listed = port.Layer25VlanGet()
    assert isinstance(listed, flumen.Layer25VlanList)
    assert [tag.this for tag in listed] == [tag.this for tag in tags]


def test_ipv4_addresses_are_judged_by_client_and_server(flumen, pair, shared_simserver):
    ipv4 = pair[0].Layer3IPv4Get()
    assert (ipv4.IpGet(), ipv4.NetmaskGet(), ipv4.GatewayGet()) == ("10.0.0.1", "255.255.255.0", "0.0.0.0")
    ipv4.GatewaySet("10.0.0.254")
    ipv4.IpSet("010.0.0.3")  # sent as given; the server writes it plainly
    assert (ipv4.IpGet(), ipv4.NetmaskGet(), ipv4.GatewayGet()) == ("10.0.0.3", "255.255.255.0", "10.0.0.254")

    shared_simserver.clear_log()
    for text in ("10.0.0.3/33", "010.0.0.3/24", "10.0.0"):
        with pytest.raises(flumen.ConfigError, match=f"^Bad IP address: {text}$"):
            ipv4.IpSet(text)
    assert shared_simserver.log_names() == []
    for mask in ("255.0.255.0", "mask"):
        with pytest.raises(flumen.ConfigError):
            ipv4.NetmaskSet(mask)
    assert ipv4.NetmaskGet() == "255.255.255.0"
    assert "IP: 10.0.0.3" in pair[0].DescriptionGet()


def test_the_arp_cache_keeps_an_answer_for_120_seconds(pair, shared_simserver):
    shared_simserver.freeze_clock()
    asking, peer = pair[0].Layer3IPv4Get(), pair[1]
    assert asking.Resolve("10.0.0.2") == "02:00:00:00:00:02"
    peer.Layer2EthIIGet().MacSet("02:00:00:00:00:22")

    assert asking.Resolve("10.0.0.2") == "02:00:00:00:00:02"
    assert asking.ProtocolArp("10.0.0.2") == "02:00:00:00:00:22"  # always asks the link
    shared_simserver.advance_clock(ARP_LIFETIME - 1)
    assert asking.Resolve("10.0.0.2") == "02:00:00:00:00:02"
    shared_simserver.advance_clock(1)
    assert asking.Resolve("10.0.0.2") == "02:00:00:00:00:22"

    # A gratuitous ARP renews the entry at once.
    peer.Layer2EthIIGet().MacSet("02:00:00:00:00:33")
    assert asking.Resolve("10.0.0.2") == "02:00:00:00:00:22"
    peer.Layer3IPv4Get().ProtocolGratuitousArpRequest()
    assert asking.Resolve("10.0.0.2") == "02:00:00:00:00:33"
    peer.Layer2EthIIGet().MacSet("02:00:00:00:00:44")
    peer.Layer3IPv4Get().ProtocolGratuitousArpReply()
    assert asking.Resolve("10.0.0.2") == "02:00:00:00:00:44"


def test_background_resolutions_are_collected_by_the_waiting_call(flumen, pair, shared_simserver):
    ipv4 = pair[0].Layer3IPv4Get()
    shared_simserver.clear_log()
    ipv4.ProtocolArpAsync("10.0.0.2")
    ipv4.ProtocolArpAsync("10.0.0.2")
    ipv4.ResolveAsync("10.0.0.99")
    assert ipv4.ProtocolArp("10.0.0.2") == "02:00:00:00:00:02"
    with pytest.raises(flumen.AddressResolutionFailed, match="10.0.0.99"):
        ipv4.Resolve("10.0.0.99")  # the background request's error
    # Counted once both are answered: a request still on its way may not be logged yet.
    assert shared_simserver.log_names().count("IPv4.ResolveIP") == 2


def test_unresolved_and_unusable_addresses(flumen, server, pair, shared_simserver):
    ipv4 = pair[0].Layer3IPv4Get()
    with pytest.raises(flumen.AddressResolutionFailed):
        ipv4.ProtocolArp("10.0.0.99")
    assert isinstance(flumen.AddressResolutionFailed(), flumen.InitializationError)
    for text in ("255.255.255.255", "0.0.0.0", "224.0.0.1"):
        with pytest.raises(flumen.ConfigError):
            ipv4.Resolve(text)
    shared_simserver.clear_log()
    with pytest.raises(flumen.ConfigError, match="^Bad IP address: 10.0.0$"):
        ipv4.ResolveAsync("10.0.0")
    assert shared_simserver.log_names() == []
    # A port without a MAC address answers nobody.
    silent = server.PortCreate("trunk-1-3")
    silent.Layer2EthIISet()
    silent.Layer3IPv4Set().IpSet("10.0.0.3")
    with pytest.raises(flumen.AddressResolutionFailed):
        ipv4.ProtocolArp("10.0.0.3")


def test_a_withheld_resolution_leaves_the_port_usable_and_destroyable(flumen, fm, pair, shared_simserver):
    ipv4 = pair[0].Layer3IPv4Get()
    shared_simserver.withhold_next("IPv4.ResolveIP")
    ipv4.ResolveAsync("10.0.0.2")
    assert ipv4.IpGet() == "10.0.0.1"
    assert ipv4.ProtocolArp("10.0.0.2") == "02:00:00:00:00:02"
    pair[0].ServerGet().PortDestroy(pair[0])


# ---- IPv6 ---------------------------------------------------------------------

@pytest.fixture
def ipv6_ports(server):
    ports = []
    for number in (1, 2):
        port = ethernet_port(server, f"trunk-1-{number}", f"02:00:00:00:00:0{number}")
        port.Layer3IPv6Set()
        ports.append(port)
    return ports


@pytest.fixture
def ipv6_pair(ipv6_ports):
    return [port.Layer3IPv6Get() for port in ipv6_ports]


def test_ipv6_addresses_in_full_form(flumen, ipv6_pair):
    ipv6 = ipv6_pair[0]
    assert ipv6.IpLinkLocalGet() == "fe80:0000:0000:0000:0000:00ff:fe00:0001"
    assert list(ipv6.IpManualGet()) == []
    ipv6.IpManualAdd("2001:DB8::1/48")
    ipv6.IpManualAdd("2001:db8:1::1")
    assert list(ipv6.IpManualGet()) == ["2001:0db8:0000:0000:0000:0000:0000:0001/48",
                                        "2001:0db8:0001:0000:0000:0000:0000:0001/64"]
    for text in ("2001:db8::1/129", "2001:db8::1/999", "2001:db8::g"):
        with pytest.raises(flumen.ConfigError):
            ipv6.IpManualAdd(text)
    ipv6.IpManualRemove("2001:db8::1")
    ipv6.IpManualRemove("2001:db8::5")  # never added: left alone
    assert len(ipv6.IpManualGet()) == 1
    ipv6.IpManualClear()
    assert list(ipv6.IpManualGet()) == [] and list(ipv6.IpDhcpGet()) == []
    assert isinstance(ipv6.IpManualGet(), flumen.StringList)


def test_autoconfiguration_from_the_links_router(ipv6_pair, shared_simserver):
    ipv6 = ipv6_pair[0]
    assert list(ipv6.GatewayAdvertisedGet()) == ["::"]
    shared_simserver.clear_log()
    ipv6.StatelessAutoconfigurationAsync()
    ipv6.StatelessAutoconfigurationAsync()
    ipv6.StatelessAutoconfiguration()
    assert shared_simserver.log_names() == ["IPv6.StatelessAutoconfiguration"]
    assert list(ipv6.IpStatelessGet()) == ["2001:0db8:0000:0001:0000:00ff:fe00:0001/64"]
    assert list(ipv6.GatewayAdvertisedGet()) == ["fe80:0000:0000:0000:0000:0000:0000:0001"]
    # The other link has a prefix of its own.
    ipv6_pair[1].StatelessAutoconfiguration()
    assert list(ipv6_pair[1].IpStatelessGet()) == ["2001:0db8:0000:0002:0000:00ff:fe00:0002/64"]


def test_a_failed_background_autoconfiguration_is_raised_once(flumen, ipv6_pair, shared_simserver):
    shared_simserver.fail_next("IPv6.StatelessAutoconfiguration",
                               ["DomainError", "InitializationError", "RouterSolicitationFailed"], "no router")
    ipv6_pair[0].StatelessAutoconfigurationAsync()
    with pytest.raises(flumen.InitializationError, match="no router"):
        ipv6_pair[0].StatelessAutoconfiguration()
    ipv6_pair[0].StatelessAutoconfiguration()
    assert len(ipv6_pair[0].IpStatelessGet()) == 1


def test_neighbour_discovery_and_its_cache(flumen, ipv6_ports, ipv6_pair, shared_simserver):
    asking, peer = ipv6_pair
    peer.IpManualAdd("2001:db8::2/64")
    assert asking.NeighborDiscovery("2001:db8::2") == "02:00:00:00:00:02"
    assert asking.NeighborDiscovery("fe80::ff:fe00:2") == "02:00:00:00:00:02"
    for resolve in (asking.NeighborDiscovery, asking.Resolve):
        with pytest.raises(flumen.AddressResolutionFailed):
            resolve("2001:db8::99")

    shared_simserver.freeze_clock()
    assert asking.Resolve("2001:db8::2") == "02:00:00:00:00:02"
    ipv6_ports[1].Layer2EthIIGet().MacSet("02:00:00:00:00:22")
    assert asking.Resolve("2001:db8::2") == "02:00:00:00:00:02"
    assert asking.NeighborDiscovery("2001:db8::2") == "02:00:00:00:00:22"
    shared_simserver.advance_clock(ARP_LIFETIME)
    assert asking.Resolve("2001:db8::2") == "02:00:00:00:00:22"


def test_source_selection_by_the_longest_prefix(ipv6_pair):
    asking = ipv6_pair[0]
    asking.IpManualAdd("2001:db8::1/64")
    asking.IpManualAdd("2001:db8:5::1/64")
    asking.StatelessAutoconfiguration()
    assert asking.SelectSourceAddressFor("2001:db8:5::9") == "2001:0db8:0005:0000:0000:0000:0000:0001"
    assert asking.SelectSourceAddressFor("2001:db8::9") == "2001:0db8:0000:0000:0000:0000:0000:0001"
    assert asking.SelectSourceAddressFor("2001:db8:0:1::9") == "2001:0db8:0000:0001:0000:00ff:fe00:0001"
    assert asking.SelectSourceAddressFor("fe80::9") == asking.IpLinkLocalGet()


def test_the_gateway_cannot_be_an_own_address(flumen, ipv6_pair, shared_simserver):
    ipv6 = ipv6_pair[0]
    zero = "0000:0000:0000:0000:0000:0000:0000:0000"
    assert ipv6.GatewayManualGet() == zero and ipv6.GatewayGet() == zero
    ipv6.IpManualAdd("2001:db8::1")
    for own in ("2001:db8::1", ipv6.IpLinkLocalGet()):
        with pytest.raises(flumen.ConfigError, match="is an address of the port"):
            ipv6.GatewayManualSet(own)
    shared_simserver.clear_log()
    with pytest.raises(flumen.ConfigError, match="^Bad IP address: 2001:db8::fe/64$"):
        ipv6.GatewayManualSet("2001:db8::fe/64")
    assert shared_simserver.log_names() == []
    ipv6.GatewayManualSet("2001:db8::fe")
    assert ipv6.GatewayManualGet() == "2001:0db8:0000:0000:0000:0000:0000:00fe"
    assert "ManualGateway: 2001:0db8:0000:0000:0000:0000:0000:00fe" in ipv6.DescriptionGet()
