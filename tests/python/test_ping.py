"""Ping from Python against flumen-simserver: IPv4 and IPv6 echo sessions
between two ports of one server, their counters singly and in one
ResultsRefresh, and the errors as Python sees them."""
import pytest

from simserver import shared_simserver, _module_simserver  # noqa: F401  (fixtures)

HOST = "127.0.0.1"
SECOND = 1_000_000_000


@pytest.fixture
def ports(fm, shared_simserver):
    server = fm.ServerAdd(HOST, shared_simserver.port)
    pinger, target = server.PortCreate("trunk-1-1"), server.PortCreate("trunk-1-2")
    for number, port in ((1, pinger), (2, target)):
        port.Layer2EthIISet().MacSet(f"00:00:00:00:00:0{number}")
    yield pinger, target
    shared_simserver.reset()


@pytest.fixture
def frozen(shared_simserver):
    shared_simserver.freeze_clock()
    return shared_simserver


def ipv4_pair(ports):
    pinger, target = ports
    pinger.Layer3IPv4Set().IpSet("10.0.0.1/24")
    target.Layer3IPv4Set().IpSet("10.0.0.2/24")
    return pinger.Layer3IPv4Get().ProtocolIcmpGet()


def ipv6_pair(ports):
    pinger, target = ports
    pinger.Layer3IPv6Set().IpManualAdd("2001:db8::1")
    target.Layer3IPv6Set().IpManualAdd("2001:db8::2")
    return pinger.Layer3IPv6Get().ProtocolIcmpGet()


def clear(session):
    return session.EchoStatsClear() if hasattr(session, "EchoStatsClear") else session.EchoStatisticsClear()


@pytest.mark.parametrize("make_pair, destination, stray", [
    (ipv4_pair, "10.0.0.2", "10.0.0.99"),
    (ipv6_pair, "2001:db8::2", "2001:db8::99"),
])
def test_a_loop_is_answered_by_the_port_holding_the_destination(flumen, ports, frozen, make_pair, destination,
                                                                 stray):
    protocol = make_pair(ports)
    answered, unanswered = protocol.SessionAdd(), protocol.SessionAdd()
    answered.RemoteAddressSet(destination)
    unanswered.RemoteAddressSet(stray)
    for session in (answered, unanswered):
        session.EchoLoopIntervalSet(SECOND // 2)
        session.EchoLoopCountSet(5)
        session.EchoLoopStart()
    frozen.advance_clock(SECOND)
    info = answered.SessionInfoGet()
    assert (info.TxEchoRequestsGet(), info.RxEchoRepliesGet()) == (3, 3)
    frozen.advance_clock(10 * SECOND)
    results = flumen.AbstractRefreshableResultList()
    results.append(info)
    results.append(unanswered.SessionInfoGet())
    flumen.FM().ResultsRefresh(results)
    assert (info.TxEchoRequestsGet(), info.RxEchoRepliesGet()) == (5, 5)
    lost = unanswered.SessionInfoGet()
    assert (lost.TxEchoRequestsGet(), lost.RxEchoRepliesGet()) == (5, 0)
    assert info.RefreshTimestampGet() == frozen.clock()
    clear(answered)
    answered.EchoRequestSend()
    info.Refresh()
    assert (info.TxEchoRequestsGet(), info.RxEchoRepliesGet()) == (1, 1)
    assert [s.IdentifierGet() for s in protocol.SessionGet()] == [answered.IdentifierGet(),
                                                                 (answered.IdentifierGet() + 1) % 65536]


def test_settings_defaults_and_refusals(flumen, ports):
    protocol = ipv4_pair(ports)
    session = protocol.SessionAdd(70000)
    assert (session.IdentifierGet(), session.DataSizeGet(), session.TtlGet(), session.TypeOfServiceGet(),
            session.EchoLoopIntervalGet(), session.EchoLoopCountGet(), session.RemoteAddressGet()) == (
        70000, 56, 255, 0, SECOND, 2**63 - 1, "")
    with pytest.raises(flumen.ConfigError, match=r"Bad IP address: 1\.2\.3"):
        session.RemoteAddressSet("1.2.3")
    with pytest.raises(flumen.ConfigError):
        session.DataSizeSet(70000)
    assert session.DataSizeGet() == 56  # a refused size is not kept
    session.TtlSet(7)
    assert session.TtlGet() == 7
    with pytest.raises(TypeError, match="argument 2 of type 'int'"):
        session.TtlSet("7")
    assert session.GetICMPProtocol().this == protocol.this
    assert protocol.ServerGet().this == ports[0].ServerGet().this
    description = session.DescriptionGet()
    assert "PacketSize" in description and "DestinationIP" in description
    assert "IGMPMemberSessionInfo" in session.SessionInfoGet().DescriptionGet()


def test_a_destroyed_session_is_gone_on_both_sides(flumen, ports, shared_simserver):
    protocol = ipv6_pair(ports)
    first, second = protocol.SessionAdd(1), protocol.SessionAdd(2)
    shared_simserver.clear_log()
    protocol.SessionDestroy(first)
    assert shared_simserver.log_names() == ["ICMPv6.DestroySession"]
    assert [s.IdentifierGet() for s in protocol.SessionGet()] == [2]
    with pytest.raises(ReferenceError):
        first.IdentifierGet()
    assert isinstance(protocol.SessionGet(), flumen.ICMPv6EchoSessionList)
    assert second.HopLimitGet() == 128
