"""Multicast membership from Python against flumen-simserver: the IGMP host
of a port, its member sessions of every version, their schedules, and the
errors as Python sees them."""
import pytest

from simserver import shared_simserver, _module_simserver  # noqa: F401  (fixtures)
from wire import i32, i64, lst

HOST = "127.0.0.1"


@pytest.fixture
def igmp(fm, shared_simserver):
    port = fm.ServerAdd(HOST, shared_simserver.port).PortCreate("trunk-1-1")
    port.Layer2EthIISet()
    port.Layer3IPv4Set().IpSet("10.0.0.1/24")
    yield port.Layer3IPv4Get().ProtocolIgmpGet()
    shared_simserver.reset()


def membership(simserver, session_id):
    """(member, reports, leaves, filter, sources) of a session on the stand-in."""
    reply = simserver.control("Sim.GetMulticastSession", lst(session_id))
    member, reports, leaves, mode, sources = reply.elements
    return (member.elements[0], reports.elements[0], leaves.elements[0], mode.elements[0],
            [s.decode() for s in sources.elements])


def remote_id(simserver, command):
    """The session id (as a node) of the last request of the command."""
    return [args for name, args in simserver.get_log() if name == command][-1].elements[0]


def test_sessions_of_every_version_act_at_once(flumen, igmp, shared_simserver):
    shared_simserver.clear_log()
    v2 = igmp.SessionV2Add("239.001.1.1")
    assert isinstance(v2, flumen.IGMPv2MemberSession) and isinstance(v2, flumen.SchedulableObject)
    assert (v2.MulticastAddressGet(), v2.VersionGet()) == ("239.1.1.1", flumen.IGMPVersion_IGMPv2)
    v2.Join()
    v2.Join()
    v2.Leave()
    session_id = remote_id(shared_simserver, "IGMP.Join")
    assert membership(shared_simserver, session_id)[:3] == (0, 2, 1)

    v3 = igmp.SessionV3Add("239.1.1.2")
    assert (v3.SourceFilterModeGet(), list(v3.SourceListGet())) == (flumen.MulticastSourceFilter_Include, [])
    sources = flumen.StringList()
    for text in ("10.0.0.7", "010.0.0.8"):
        sources.append(text)
    v3.MulticastListen(flumen.MulticastSourceFilter_Exclude, sources)
    assert list(v3.SourceListGet()) == ["10.0.0.7", "010.0.0.8"]
    assert membership(shared_simserver, remote_id(shared_simserver, "IGMP.IPMulticastListen")) == (
        1, 1, 0, 0, ["10.0.0.7", "10.0.0.8"])
    description = v3.DescriptionGet()
    assert "SourceFilterMode" in description and "exclude" in description


def test_refused_arguments(flumen, igmp, shared_simserver):
    v3 = igmp.SessionV3Add("239.1.1.2")
    shared_simserver.clear_log()
    with pytest.raises(OverflowError, match="argument 2 of type 'API::MulticastSourceFilter'"):
        v3.MulticastListen(256, flumen.StringList())
    with pytest.raises(flumen.ConfigError, match="Failed to parse enum string: 2"):
        v3.MulticastListen(2, flumen.StringList())
    bad = flumen.StringList()
    bad.append("10.0.0")
    parse_error = r"^Corvane::IPv4Address::ParseError: IPv4Address\.ParseError$"
    with pytest.raises(RuntimeError, match=parse_error):
        v3.MulticastListen(flumen.MulticastSourceFilter_Include, bad)
    with pytest.raises(RuntimeError, match=parse_error):
        igmp.SessionV1Add("239.1.1")
    assert shared_simserver.log_names() == []
    assert flumen.ParseIGMPVersion("3") == flumen.IGMPVersion_IGMPv3
    with pytest.raises(flumen.ConfigError):
        flumen.ParseIGMPVersion("v3")
    assert flumen.MulticastFilterToString(flumen.MulticastSourceFilter_Include) == "include"


def test_python_made_schedules_are_classes_of_their_own(flumen, fm, igmp, shared_simserver):
    v1 = igmp.SessionV1Add("239.1.1.1")
    shared_simserver.clear_log()
    join = flumen.IGMPJoin(v1)
    assert shared_simserver.log_names() == ["IGMP.CreateJoinSchedule"]
    listen = flumen.IGMPIPMulticastListen(igmp.SessionV3Add("239.1.1.3"))
    assert listen.SourceFilterGet() == flumen.MulticastSourceFilter_Exclude
    with pytest.raises(TypeError, match="API::IGMPv3MemberSession &"):
        flumen.IGMPIPMulticastListen(v1)
    with pytest.raises(TypeError, match="argument 1 of type 'API::Schedule"):
        flumen.Schedule.Start(join)  # a concrete schedule is not a Schedule to the entries
    with pytest.raises(NotImplementedError, match="ScheduleGroup_MembersAdd"):
        fm.ScheduleGroupCreate().MembersAdd(join)  # nor a member for a group
    assert len(v1.ScheduleGet()) == 0  # made for the session, not adopted by it
    shared_simserver.clear_log()
    del join, listen  # their owner frees them, and their server side with them
    v1.Join()  # a round trip: the destroys, sent without waiting, are in before it
    assert shared_simserver.log_names() == ["Schedule.Destroy", "Schedule.Destroy", "IGMP.Join"]


@pytest.fixture
def mld(fm, shared_simserver):
    port = fm.ServerAdd(HOST, shared_simserver.port).PortCreate("trunk-1-2")
    port.Layer2EthIISet()
    port.Layer3IPv6Set().IpManualAdd("2001:db8::1")
    yield port.Layer3IPv6Get().ProtocolMldGet()
    shared_simserver.reset()


def test_mld_sessions_listen_and_end_after_their_host(flumen, mld, shared_simserver):
    v1 = mld.SessionV1Add("ff02::1")
    assert isinstance(v1, flumen.MLDv1MulticastListenerSession)
    assert (v1.MulticastAddressGet(), v1.VersionGet()) == (
        "ff02:0000:0000:0000:0000:0000:0000:0001", flumen.MLDVersion_MLDv1)
    v1.StartListening()
    v1.StopListening()
    assert membership(shared_simserver, remote_id(shared_simserver, "MLD.StartListening"))[:3] == (0, 1, 1)
    v2 = mld.SessionV2Add("ff05::1:3")
    sources = flumen.StringList()
    sources.append("2001:db8::7")
    v2.MulticastListen(flumen.MulticastSourceFilter_Include, sources)
    assert membership(shared_simserver, remote_id(shared_simserver, "MLD.IPMulticastListen"))[0] == 1
    assert list(v2.SourceListGet()) == ["2001:db8::7"]
    listen = flumen.MLDv2IPMulticastListen(v2)
    listen.MulticastSourcesSet(sources)
    assert list(listen.MulticastSourcesGet()) == ["2001:db8::7"]
    del listen
    shared_simserver.clear_log()
    flumen.FM().ServerRemoveAll()
    names = [n for n in shared_simserver.log_names() if n.startswith("MLD.")]
    assert names == ["MLD.Destroy", "MLD.DestroySession", "MLD.DestroySession"]


def test_a_schedule_whose_session_died_refuses_and_sends_nothing(flumen, igmp, shared_simserver):
    v3 = igmp.SessionV3Add("239.1.1.3")
    listen = flumen.IGMPIPMulticastListen(v3)
    igmp.SessionDestroy(v3)
    with pytest.raises(ReferenceError):
        v3.SourceListGet()
    shared_simserver.clear_log()
    for use in (lambda: listen.SourceFilterSet(flumen.MulticastSourceFilter_Include),
                listen.SourceFilterGet, listen.MulticastSourcesGet):
        with pytest.raises(ReferenceError, match="the schedule's session has ended"):
            use()
    del listen  # still Python's to delete
    igmp.SessionV1Add("239.1.1.4")  # a round trip after the schedule's end
    assert shared_simserver.log_names() == ["IGMP.CreateSession"]


def test_counters_of_hosts_and_sessions(flumen, igmp, shared_simserver):
    v2 = igmp.SessionV2Add("239.1.1.1")
    v2.Join()
    v2.Join()
    v2.Leave()
    host_id = remote_id(shared_simserver, "IGMP.CreateSession")
    shared_simserver.control("Sim.InjectMulticastQuery", lst(host_id))
    session_counters, host_counters = v2.SessionInfoGet(), igmp.ProtocolInfoGet()
    assert session_counters.this == v2.SessionInfoGet().this
    assert (session_counters.TxVersion2ReportsGet(), session_counters.TxVersion2LeavesGet(),
            session_counters.TxGet(), session_counters.RxQueriesGet()) == (2, 1, 3, 1)
    v2.Join()
    results = flumen.AbstractRefreshableResultList()
    results.append(session_counters)
    results.append(host_counters)
    shared_simserver.clear_log()
    flumen.FM().ResultsRefresh(results)
    assert sorted(shared_simserver.log_names()) == ["IGMP.ProtocolInfo.GetCumulativeSnapshot/Batch",
                                                    "IGMP.SessionInfo.GetCumulativeSnapshot/Batch"]
    assert (session_counters.TxVersion2ReportsGet(), host_counters.TxReportsGet()) == (3, 3)
    assert "IGMPMemberSessionInfo" in session_counters.DescriptionGet()

    session_counters.Refresh()
    counters_id = remote_id(shared_simserver, "IGMP.SessionInfo.GetCumulativeSnapshot")
    shared_simserver.control("Sim.SetMulticastCounters", lst(counters_id, lst(i32(100), i64(7))))
    session_counters.Refresh()
    assert session_counters.RxGet() == 7
    with pytest.raises(RuntimeError, match="Key not found in stats: 200"):
        session_counters.TxGet()

    other = igmp.SessionV1Add("239.1.1.2").SessionInfoGet()
    with pytest.raises(RuntimeError, match="IGMPMemberSession: IGMPMemberSessionInfo not registered."):
        v2.SessionInfoDestroy(other)
    shared_simserver.clear_log()
    igmp.ProtocolInfoDestroy(host_counters)
    assert shared_simserver.log_names() == ["IGMP.ProtocolInfo.Destroy"]
    with pytest.raises(ReferenceError):
        host_counters.TxGet()
    assert igmp.ProtocolInfoGet().TxGet() == 4  # a new counters object: 3 reports and a leave
