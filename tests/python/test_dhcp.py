"""The DHCPv4 and DHCPv6 clients of ports from Python against flumen-simserver:
addresses obtained and released, failed exchanges with their resends on the
server clock, background starts, the settings with their argument errors, and
clients that die with their port."""
import re

import pytest

from simserver import simserver  # noqa: F401  (fixture)
from wire import lst, s

HOST = "127.0.0.1"
MILLISECOND = 1_000_000
SECOND = 1_000_000_000
INTERFACE = "trunk-1-1"     # the first test interface: its leases are 10.1.x.y


@pytest.fixture
def port(fm, simserver):
    server = fm.ServerAdd(HOST, simserver.port)
    port = server.PortCreate(INTERFACE)
    port.Layer2EthIISet().MacSet("02:00:00:00:00:01")
    return port


@pytest.fixture
def dhcp4(port):
    return port.Layer3IPv4Set().ProtocolDhcpGet()


@pytest.fixture
def port6(port):
    """A second port on the interface, with an IPv6 layer 3 (a port has one layer 3)."""
    other = port.ServerGet().PortCreate(INTERFACE)
    other.Layer2EthIISet().MacSet("02:00:00:00:00:02")
    other.Layer3IPv6Set()
    return other


@pytest.fixture
def dhcp6(port6):
    return port6.Layer3IPv6Get().ProtocolDhcpGet()


def set_service(simserver, mode):
    simserver.control("Sim.SetDhcpService", lst(s(INTERFACE), s(mode)))


def start_in_background(dhcp):
    """PerformAsync, and a waiting call on the same connection after it: the
    server has begun the exchange before the control connection moves its clock."""
    dhcp.PerformAsync()
    dhcp.ReleaseIsEnabled()


def run_exchange(simserver, dhcp, duration):
    """Runs one exchange on the frozen server clock and collects its outcome."""
    simserver.freeze_clock()
    start_in_background(dhcp)
    simserver.advance_clock(duration)
    dhcp.Perform()


def test_the_port_obtains_and_releases_its_ipv4_address(flumen, port, dhcp4, simserver):
    ipv4 = port.Layer3IPv4Get()
    assert ipv4.ProtocolDhcpGet().this == dhcp4.this
    simserver.freeze_clock()
    start = simserver.clock()
    run_exchange(simserver, dhcp4, 2 * MILLISECOND)
    assert ipv4.IpGet() == "10.1.0.10"
    assert ipv4.NetmaskGet() == "255.255.0.0"

    info = dhcp4.DHCPv4SessionInfoGet()
    assert (info.TxGet(), info.RxGet()) == (2, 2)
    assert info.DiscoverTimestampLastGet() == start
    assert info.OfferTimestampLastGet() == info.RequestTimestampLastGet() == start + MILLISECOND
    assert info.AckTimestampLastGet() == start + 2 * MILLISECOND
    assert info.DHCPServerAddrGet() == "10.1.0.1"
    assert info.LeaseTimeGet() == 3600 * SECOND
    options = info.DHCPOptionGet()
    assert isinstance(options, flumen.Int64StringMap)
    assert options[54] == "10.1.0.1"
    assert "LeaseTime: 3600.00s" in dhcp4.DescriptionGet()

    dhcp4.Release()
    assert ipv4.IpGet() == "0.0.0.0"
    info.Refresh()
    assert info.TxGet() == 3


def test_a_waiting_exchange_ends_on_the_running_clock(port, dhcp4):
    dhcp4.Perform()
    assert port.Layer3IPv4Get().IpGet() == "10.1.0.10"


@pytest.mark.parametrize("mode, retries_setter, tx, rx", [
    ("off", "DiscoverMaxRetriesSet", 3, 0),
    ("offers", "RequestMaxRetriesSet", 4, 1),
])
def test_a_failed_exchange_raises_after_its_resends(flumen, port, dhcp4, simserver, mode, retries_setter, tx, rx):
    set_service(simserver, mode)
    dhcp4.DiscoverInitialTimeoutSet(SECOND)
    dhcp4.RequestInitialTimeoutSet(SECOND)
    getattr(dhcp4, retries_setter)(tx - 1 - rx)
    simserver.freeze_clock()
    start_in_background(dhcp4)
    simserver.advance_clock(10 * SECOND)
    with pytest.raises(flumen.DHCPFailed):
        dhcp4.Perform()
    info = dhcp4.DHCPv4SessionInfoGet()
    assert (info.TxGet(), info.RxGet()) == (tx, rx)
    assert port.Layer3IPv4Get().IpGet() == "0.0.0.0"


def test_resends_follow_the_retransmission_policy(flumen, dhcp4, simserver):
    """RfcSuggested doubles each time-out: resends at 1, 3 and 7 s; FixedTiming at 1, 2 and 3 s."""
    set_service(simserver, "off")
    dhcp4.DiscoverInitialTimeoutSet(SECOND)
    dhcp4.DiscoverMaxRetriesSet(3)
    info = dhcp4.DHCPv4SessionInfoGet()
    for policy, sent_by_4s in ((flumen.RetransmissionPolicy_RfcSuggested, 3),
                               (flumen.RetransmissionPolicy_FixedTiming, 4)):
        dhcp4.RetransmissionPolicySet(policy)
        assert dhcp4.RetransmissionPolicyGet() == policy
        simserver.freeze_clock()
        before = info.TxGet()
        start_in_background(dhcp4)
        simserver.advance_clock(4 * SECOND)
        info.Refresh()
        assert info.TxGet() - before == sent_by_4s
        simserver.advance_clock(60 * SECOND)
        with pytest.raises(flumen.DHCPFailed):
            dhcp4.Perform()
        info.Refresh()


def test_background_starts_are_collected_by_perform(flumen, dhcp4, dhcp6, simserver):
    simserver.freeze_clock()
    simserver.clear_log()
    dhcp4.PerformAsync()
    dhcp4.PerformAsync()      # keeps the first: nothing sent
    dhcp6.PerformAsync()
    dhcp6.PerformAsync()      # sends again; the first is dropped unreported
    dhcp4.ReleaseIsEnabled()
    dhcp6.ReleaseIsEnabled()
    simserver.advance_clock(2 * MILLISECOND)
    dhcp4.Perform()
    dhcp6.Perform()
    names = simserver.log_names()
    assert names.count("DHCPv4.Perform") == 1
    assert names.count("DHCPv6.Perform") == 2


def test_the_port_obtains_and_releases_its_ipv6_address(flumen, port6, dhcp6, simserver):
    ipv6 = port6.Layer3IPv6Get()
    run_exchange(simserver, dhcp6, 2 * MILLISECOND)
    assert list(ipv6.IpDhcpGet()) == ["2001:0db8:0001:0000:0000:0000:0000:000a/128"]
    info = dhcp6.DHCPv6SessionInfoGet()
    assert (info.TxGet(), info.RxGet()) == (2, 2)
    assert info.ReplyTimestampLastGet() - info.SolicitTimestampLastGet() == 2 * MILLISECOND
    dhcp6.Release()
    assert list(ipv6.IpDhcpGet()) == []

    set_service(simserver, "off")
    dhcp6.SolicitInitialTimeoutSet(SECOND)
    dhcp6.SolicitMaxRetriesSet(1)
    start_in_background(dhcp6)
    simserver.advance_clock(10 * SECOND)
    with pytest.raises(flumen.DHCPFailed):
        dhcp6.Perform()


def test_the_servers_defaults(flumen, dhcp4, dhcp6):
    assert dhcp4.RetransmissionPolicyGet() == flumen.RetransmissionPolicy_FixedTiming
    assert dhcp4.ReleaseIsEnabled() is True
    assert dhcp4.RequestMaxRetriesGet() == 5
    assert dhcp6.RetransmissionPolicyGet() == flumen.RetransmissionPolicy_RfcSuggested
    assert dhcp6.ReleaseIsEnabled() is True
    dhcp6.SolicitMaxDurationSet(7 * SECOND)
    assert dhcp6.SolicitMaxDurationGet() == 7 * SECOND
    assert "SolicitMaxDuration: 7.00s" in dhcp6.DescriptionGet()


@pytest.mark.parametrize("client, call, argument, error, text", [
    ("dhcp4", "BroadcastFlagEnable", 1, TypeError,
     "in method 'DHCPv4Protocol_BroadcastFlagEnable', argument 2 of type 'bool'"),
    ("dhcp4", "DiscoverMaxRetriesSet", 2**31, OverflowError,
     "in method 'DHCPv4Protocol_DiscoverMaxRetriesSet', argument 2 of type 'int32_t'"),
    ("dhcp4", "RequestMaxRetriesSet", 2**31, OverflowError,
     "in method 'DHCPv4Protocol_RequestMaxRetriesSet', argument 2 of type 'int'"),
    ("dhcp4", "RequestInitialTimeoutSet", "1", TypeError,
     "in method 'DHCPv4Protocol_RequestInitialTimeoutSet', argument 2 of type 'int64_t'"),
    ("dhcp4", "RetransmissionPolicySet", 2**31, OverflowError,
     "in method 'DHCPv4Protocol_RetransmissionPolicySet', argument 2 of type 'API::RetransmissionPolicy'"),
    ("dhcp6", "SolicitMaxRetriesSet", 2**31, OverflowError,
     "in method 'DHCPv6Protocol_SolicitMaxRetriesSet', argument 2 of type 'int32_t'"),
    ("dhcp6", "RenewMaxDurationSet", 2**63, OverflowError,
     "in method 'DHCPv6Protocol_RenewMaxDurationSet', argument 2 of type 'int64_t'"),
    ("dhcp6", "ReleaseEnable", 1, TypeError,
     "in method 'DHCPv6Protocol_ReleaseEnable', argument 2 of type 'bool'"),
])
def test_argument_errors(request, client, call, argument, error, text):
    with pytest.raises(error, match=re.escape(text)):
        getattr(request.getfixturevalue(client), call)(argument)


@pytest.mark.parametrize("client", ["dhcp4", "dhcp6"])
@pytest.mark.parametrize("policy, text", [(0, "Unknown policy cannot be set"), (5, "Unknown policy!"),
                                          (-1, "Unknown policy!")])
def test_a_policy_without_wire_value_is_refused_unsent(flumen, request, simserver, client, policy, text):
    dhcp = request.getfixturevalue(client)
    simserver.clear_log()
    with pytest.raises(flumen.ConfigError, match=re.escape("Invalid argument: " + text)):
        dhcp.RetransmissionPolicySet(policy)
    assert simserver.log_names() == []


def test_clients_and_session_informations_die_with_their_port(port, port6, dhcp4, dhcp6):
    objects = [dhcp4, dhcp6, dhcp4.DHCPv4SessionInfoGet(), dhcp6.DHCPv6SessionInfoGet()]
    server = port.ServerGet()
    server.PortDestroy(port)
    server.PortDestroy(port6)
    for dead in objects:
        with pytest.raises(ReferenceError):
            dead.DescriptionGet()
    with pytest.raises(ReferenceError):
        dhcp4.Perform()
    with pytest.raises(ReferenceError):
        objects[2].TxGet()


def test_none_as_the_client_is_refused(flumen):
    with pytest.raises(TypeError, match=re.escape("in method 'DHCPv4Protocol_Perform', argument 1")):
        flumen.DHCPv4Protocol.Perform(None)
