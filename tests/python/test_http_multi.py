"""Multi-session HTTP between two ports from Python, end to end against
flumen-simserver on a frozen clock: a flow through its states with its
snapshot and history, what its end cuts short, requests sharing the links of
their ports, refused connections without a server, the stand-in's refusals,
batched refreshes, the argument and overload errors, the lists and objects
that died."""
import pytest

from simserver import shared_simserver, _module_simserver, sim, ports  # noqa: F401  (fixtures)

HOST = "127.0.0.1"
MS = 1_000_000
SECOND = 1000 * MS
SESSION = 125_000   # bytes: 10 ms at the stand-in's default 12.5 MB/s per request
CYCLE = 11 * MS     # 1 ms connect, then the transfer
HEADER = 100        # bytes of each request and each response header
LINK = 125_000_000 * 1460 // 1500  # payload bytes per second of a 1 Gbit/s port each way, in 1500-byte packets
FAST = 100_000_000  # bytes per second: a request's own limit, above its share of a busy link


@pytest.fixture
def multi_server(ports):
    server = ports[1].ProtocolHttpMultiServerAdd()
    server.PortSet(8080)
    server.Start()
    return server


def client_of(port, requests=2, tcp_port=8080, size=SESSION, rate=0, method="GET"):
    client = port.ProtocolHttpMultiClientAdd()
    client.RemoteAddressSet("10.0.0.2")
    client.RemotePortSet(tcp_port)
    client.MaximumConcurrentRequestsSet(requests)
    client.SessionSizeSet(size)
    client.SessionRateLimitSet(rate)
    client.HttpMethodSet(method)
    return client


def test_a_flow_goes_through_its_states_and_both_sides_count_it(flumen, sim, ports, multi_server):
    client = client_of(ports[0])
    client.InitialTimeToWaitSet(1 * SECOND)
    client.DurationSet(1 * SECOND)
    client.SamplingIntervalDurationSet(100 * MS)
    client.SamplingBufferLengthSet(100)
    assert client.StatusGet() == flumen.HTTPMultiClientStatus_Configuration
    history = client.ResultHistoryGet()
    client.Start()
    assert client.StatusGet() == flumen.HTTPMultiClientStatus_Scheduled
    sim.advance_clock(1 * SECOND + 10 * CYCLE + 1 * MS)
    assert client.StatusGet() == flumen.HTTPMultiClientStatus_Running
    assert not client.FinishedGet()

    snapshot = client.ResultGet()
    # Each of the 2 requests did 10 cycles and has just connected for its 11th.
    assert snapshot.SessionsFinishedGet() == 20
    assert snapshot.ConnectionsAttemptedGet() == 22
    assert snapshot.ConnectionsEstablishedGet() == 22
    assert snapshot.RxByteCountGet() == 20 * SESSION + 22 * HEADER
    assert snapshot.TxByteCountGet() == 22 * HEADER
    assert snapshot.DebugCountersGetByName("SessionsActive") == 2
    assert snapshot.RoundTripTimeAverageGet(-1) == 1 * MS
    assert snapshot.ConnectionsRefusedGet() == 0
    history.Refresh()
    latest = history.CumulativeLatestGet()
    assert latest.RxByteCountGet() == snapshot.RxByteCountGet()
    assert latest.SessionsFinishedGet() == snapshot.SessionsFinishedGet()
    assert sum(s.RxByteCountGet() for s in history.IntervalGet()) == snapshot.RxByteCountGet()

    server_snapshot = multi_server.ResultGet()
    assert server_snapshot.TxByteCountGet() == snapshot.RxByteCountGet()
    assert server_snapshot.RxByteCountGet() == snapshot.TxByteCountGet()

    sim.advance_clock(1 * SECOND)
    assert client.StatusGet() == flumen.HTTPMultiClientStatus_Finished
    assert client.FinishedGet()
    snapshot.Refresh()
    assert snapshot.FinishedGet()
    assert snapshot.DebugCountersGetByName("SessionsActive") == 0
    # The requests under way at the end are cut short.
    assert snapshot.SessionsFinishedGet() == 2 * (1 * SECOND // CYCLE)
    assert snapshot.SessionsAbortedGet() == 2
    history.Refresh()
    assert history.CumulativeLatestGet().RxByteCountGet() == snapshot.RxByteCountGet()
    held = history.CumulativeLengthGet()
    history.Refresh()  # the same buffer again: nothing is held twice
    assert history.CumulativeLengthGet() == held
    stamps = [s.TimestampGet() for s in history.CumulativeGet()]
    assert stamps == sorted(set(stamps))
    assert history.CumulativeGetByTime(stamps[3]).TimestampGet() == stamps[3]
    assert history.IntervalLatestGet().TimestampGet() == history.IntervalGetByIndex(held - 1).TimestampGet()


@pytest.mark.parametrize("limit, setter, finishes_after, sessions, payload", [
    # 2 requests: the 1 MB total is reached when each has done 4 sessions.
    ("total size", "SizeSet", 4 * CYCLE, 8, 1_000_000),
    # 3 connections in all: the first request makes 2, the second 1.
    ("connection limit", "CumulativeConnectionLimitSet", 2 * CYCLE, 3, 3 * SESSION),
])
def test_a_flow_finishes_at_its_limit(flumen, sim, ports, multi_server, limit, setter, finishes_after, sessions,
                                      payload):
    client = client_of(ports[0])
    getattr(client, setter)(1_000_000 if limit == "total size" else 3)
    client.Start()
    sim.advance_clock(finishes_after - 1 * MS)
    assert client.StatusGet() == flumen.HTTPMultiClientStatus_Running
    sim.advance_clock(1 * MS)
    assert client.StatusGet() == flumen.HTTPMultiClientStatus_Finished
    sim.advance_clock(1 * SECOND)
    snapshot = client.ResultGet()
    assert snapshot.SessionsFinishedGet() == sessions
    assert snapshot.ConnectionsEstablishedGet() == sessions
    assert snapshot.RxByteCountGet() == payload + sessions * HEADER


def test_without_a_server_every_attempt_is_refused_until_the_connection_limit(flumen, sim, ports):
    client = client_of(ports[0], requests=3)
    client.CumulativeConnectionLimitSet(30)
    client.Start()
    sim.advance_clock(5 * MS)
    snapshot = client.ResultGet()
    assert snapshot.ConnectionsRefusedGet() == 15
    assert snapshot.ConnectionsEstablishedGet() == 0
    assert snapshot.RxByteCountGet() == 0
    assert snapshot.RxTimestampFirstGet(-7) == -7
    assert snapshot.RoundTripTimeAverageGet(-7) == -7
    assert client.StatusGet() == flumen.HTTPMultiClientStatus_Running
    sim.advance_clock(5 * MS)
    snapshot.Refresh()
    assert snapshot.ConnectionsRefusedGet() == 30
    assert client.StatusGet() == flumen.HTTPMultiClientStatus_Finished


def test_stop_ends_the_flow_and_aborts_its_running_requests(flumen, sim, ports, multi_server):
    client = client_of(ports[0])
    client.Start()
    sim.advance_clock(5 * MS)
    client.Stop()
    sim.advance_clock(1 * SECOND)
    assert client.StatusGet() == flumen.HTTPMultiClientStatus_Stopped
    assert client.FinishedGet()
    snapshot = client.ResultGet()
    assert snapshot.SessionsAbortedGet() == 2
    assert snapshot.RxByteCountGet() == 2 * (4 * MS * 12_500_000 // SECOND) + 2 * HEADER


@pytest.mark.parametrize("ends_after, stop, finished, aborted, attempts_aborted", [
    # 2 requests of 11 ms each: 90 done by 990 ms, then the next ones connect for 1 ms.
    pytest.param(90 * CYCLE + 5 * MS, False, 180, 2, 0, id="its duration ends transfers"),
    pytest.param(90 * CYCLE + MS // 2, False, 180, 0, 2, id="its duration ends connection attempts"),
    pytest.param(90 * CYCLE, False, 180, 0, 0, id="its duration ends as requests end"),
    pytest.param(90 * CYCLE + MS // 2, True, 180, 0, 2, id="Stop ends connection attempts"),
])
def test_what_runs_when_a_flow_ends_is_aborted(flumen, sim, ports, multi_server, ends_after, stop, finished, aborted,
                                               attempts_aborted):
    client = client_of(ports[0])
    if stop:
        client.Start()
        sim.advance_clock(ends_after)
        client.Stop()
    else:
        client.DurationSet(ends_after)
        client.Start()
    sim.advance_clock(SECOND)
    assert client.FinishedGet()
    snapshot, server_side = client.ResultGet(), multi_server.ResultGet()
    assert (snapshot.SessionsFinishedGet(), snapshot.SessionsAbortedGet(), snapshot.ConnectionsAbortedGet()) == (
        finished, aborted, attempts_aborted)
    # Every attempt made is counted once: established, aborted or still running (none).
    assert snapshot.ConnectionsEstablishedGet() == finished + aborted
    assert snapshot.ConnectionsAttemptedGet() == finished + aborted + attempts_aborted
    assert (server_side.SessionsFinishedGet(), server_side.SessionsAbortedGet(), server_side.ConnectionsAbortedGet()) \
        == (finished, aborted, 0)


@pytest.fixture
def third_port(ports):
    port = ports[0].ServerGet().PortCreate("trunk-1-3")
    port.Layer2EthIISet().MacSet("02:00:00:00:00:03")
    port.Layer3IPv4Set().IpSet("10.0.0.3/24")
    return port


@pytest.mark.parametrize("clients, rates", [
    # Each client: its port (2 is the third port), its requests, its method and its requests' own limit; then
    # the rate that each of its requests gets. Every port is on a 1 Gbit/s link.
    pytest.param([(0, 1, "GET", FAST)], [FAST], id="a request alone runs at its own limit"),
    pytest.param([(0, 4, "GET", FAST)], [LINK // 4], id="the requests of a client share the link"),
    pytest.param([(0, 1, "GET", FAST), (0, 1, "GET", FAST)], [LINK // 2] * 2, id="clients of one port share its link"),
    pytest.param([(0, 1, "GET", FAST), (2, 1, "GET", FAST)], [LINK // 2] * 2,
                 id="clients of two ports share the server's link"),
    pytest.param([(0, 1, "GET", FAST), (0, 1, "PUT", FAST)], [FAST] * 2, id="a GET and a PUT cross each other"),
    pytest.param([(0, 1, "GET", 20_000_000), (0, 2, "GET", FAST)], [20_000_000, (LINK - 20_000_000) // 2],
                 id="what a slow request leaves goes to the others"),
])
def test_concurrent_requests_share_the_links_they_cross(sim, ports, third_port, multi_server, clients, rates):
    on = ports + [third_port]
    made = [client_of(on[port], requests, size=0, rate=limit, method=method)
            for port, requests, method, limit in clients]
    for client in made:
        client.Start()
    sim.advance_clock(1 * MS + SECOND)  # connected, then 1 s of transfer
    for client, (_, requests, method, _), rate in zip(made, clients, rates):
        snapshot = client.ResultGet()
        moved = snapshot.TxByteCountGet() if method == "PUT" else snapshot.RxByteCountGet()
        assert moved == requests * (rate + HEADER)


@pytest.mark.parametrize("leave", ["Stop", "removal"])
def test_a_flow_takes_its_share_as_it_begins_and_gives_it_back_as_it_goes(sim, ports, multi_server, leave):
    first, second = (client_of(ports[0], requests=1, size=0, rate=FAST) for _ in range(2))
    first.Start()
    sim.advance_clock(SECOND)
    second.Start()
    sim.advance_clock(SECOND)
    # Alone after its connect, then half the link.
    assert first.ResultGet().RxByteCountGet() == (SECOND - MS) * FAST // SECOND + LINK // 2 + HEADER
    if leave == "Stop":
        first.Stop()
    else:
        ports[0].ProtocolHttpMultiClientRemove(first)
        second.StatusGet()  # answered after the removal's unanswered command, which the server has now seen
    sim.advance_clock(SECOND)
    # Half the link after its connect, then its own limit.
    assert second.ResultGet().RxByteCountGet() == (SECOND - MS) * (LINK // 2) // SECOND + FAST + HEADER


def test_a_put_carries_the_payload_to_the_server(flumen, sim, ports, multi_server):
    client = client_of(ports[0], requests=1)
    client.HttpMethodSet("PUT")
    client.Start()
    sim.advance_clock(CYCLE)  # the first request is done, the second is connecting
    snapshot, server_side = client.ResultGet(), multi_server.ResultGet()
    assert snapshot.TxByteCountGet() == SESSION + HEADER
    assert snapshot.RxByteCountGet() == HEADER
    assert server_side.RxByteCountGet() == snapshot.TxByteCountGet()
    assert server_side.TxByteCountGet() == snapshot.RxByteCountGet()


def test_the_stand_in_refuses_what_a_server_would(flumen, sim, ports, multi_server):
    client = ports[0].ProtocolHttpMultiClientAdd()
    with pytest.raises(flumen.ConfigError, match="^Incomplete config"):
        client.Start()
    assert client.StatusGet() == flumen.HTTPMultiClientStatus_Configuration
    refusals = [(multi_server.PortSet, 70000), (multi_server.ReceiveWindowScalingValueSet, 9),
                (client.ReceiveWindowScalingValueSet, 9), (client.RemotePortSet, 65536)]
    for setter, value in refusals:
        with pytest.raises(flumen.ConfigError):
            setter(value)
    assert multi_server.PortGet() == 8080
    assert client.RemotePortGet() == 0
    assert multi_server.ReceiveWindowScalingValueGet() == 0
    with pytest.raises(flumen.ConfigError):
        multi_server.PortSet(0)
    assert multi_server.MaximumSegmentSizeGet() == 65535
    assert multi_server.ReceiveWindowInitialSizeGet() == 65535
    assert multi_server.StatusGet() == flumen.HTTPMultiServerStatus_Started
    multi_server.Stop()
    assert multi_server.StatusGet() == flumen.HTTPMultiServerStatus_Stopped


def test_settings_read_back_and_the_overloaded_method(flumen, sim, ports):
    client = ports[0].ProtocolHttpMultiClientAdd()
    assert client.MaximumConcurrentRequestsGet() == 1
    assert client.RemoteAddressGet() == ""
    client.HttpMethodSet(flumen.HTTPRequestMethod_Put)
    assert client.HttpMethodGet() == flumen.HTTPRequestMethod_Put
    client.HttpMethodSet("get")
    assert client.HttpMethodGet() == flumen.HTTPRequestMethod_Get
    client.LocalPortRangeSet(30000, 20000)
    assert list(client.LocalPortRangeGet()) == [30000, 20000]
    assert isinstance(client.LocalPortRangeGet(), flumen.IntegerList)
    client.TcpCongestionAvoidanceAlgorithmSet(flumen.TCPCongestionAvoidanceAlgorithm_SackWithCubic)
    assert client.TcpCongestionAvoidanceAlgorithmGet() == flumen.TCPCongestionAvoidanceAlgorithm_SackWithCubic
    assert client.MaximumSegmentSizeGet() == 65535
    assert client.MaximumConcurrentConnectionAttemptsGet() == 1
    assert client.SamplingIntervalDurationGet() == SECOND
    assert not client.TcpPragueIsEnabled()
    client.TcpPragueEnable(True)
    assert client.TcpPragueIsEnabled()


def test_argument_and_overload_errors(flumen, sim, ports):
    client = ports[0].ProtocolHttpMultiClientAdd()
    name = "HTTPMultiClient"
    cases = [
        (OverflowError, "DurationSet", (2 ** 63,), f"in method '{name}_DurationSet', argument 2 of type 'int64_t'"),
        (OverflowError, "RemotePortSet", (2 ** 31,), f"in method '{name}_RemotePortSet', argument 2 of type 'int32_t'"),
        (TypeError, "ReceiveWindowScalingEnable", (1,),
         f"in method '{name}_ReceiveWindowScalingEnable', argument 2 of type 'bool'"),
        (ValueError, "RemoteAddressSet", (None,),
         f"invalid null reference in method '{name}_RemoteAddressSet', argument 2 of type 'std::string const &'"),
        (TypeError, "RemoteAddressSet", (5,),
         f"in method '{name}_RemoteAddressSet', argument 2 of type 'std::string const &'"),
        (OverflowError, "TcpCongestionAvoidanceAlgorithmSet", (2 ** 32,),
         f"in method '{name}_TcpCongestionAvoidanceAlgorithmSet', argument 2 of type "
         "'API::TCPCongestionAvoidanceAlgorithm'"),
        (TypeError, "LocalPortRangeSet", ("a", 2 ** 40),
         f"in method '{name}_LocalPortRangeSet', argument 2 of type 'int32_t'"),
        (ValueError, "HttpMethodSet", (None,),
         f"invalid null reference in method '{name}_HttpMethodSet', argument 2 of type 'std::string const &'"),
    ]
    for error, entry, args, text in cases:
        with pytest.raises(error) as raised:
            getattr(client, entry)(*args)
        assert str(raised.value) == text, entry
    for args in ((2.5,), ()):
        with pytest.raises(NotImplementedError) as raised:
            client.HttpMethodSet(*args)
        assert str(raised.value) == (
            "Wrong number or type of arguments for overloaded function 'HTTPMultiClient_HttpMethodSet'.\n"
            "  Possible C/C++ prototypes are:\n"
            "    API::HTTPMultiClient::HttpMethodSet(API::HTTPRequestMethod)\n"
            "    API::HTTPMultiClient::HttpMethodSet(std::string const &)\n")
    with pytest.raises(flumen.ConfigError):
        client.HttpMethodSet("FETCH")
    with pytest.raises(RuntimeError):
        client.TcpCongestionAvoidanceAlgorithmSet(99)
    with pytest.raises(TypeError, match=r"argument 1 of type 'API::HTTPMultiClient const \*'"):
        flumen._flumen.HTTPMultiClient_StatusGet(None)
    client.MaximumConcurrentRequestsSet(True)
    assert client.MaximumConcurrentRequestsGet() == 1

    snapshot = client.ResultGet()
    with pytest.raises(TypeError):
        snapshot.TxTimestampFirstGet()
    with pytest.raises(OverflowError, match="in method 'HTTPMultiResultSnapshot_TxTimestampFirstGet', argument 2 of "
                                            "type 'int64_t'"):
        snapshot.TxTimestampFirstGet(2 ** 63)
    with pytest.raises(TypeError, match=r"in method 'HTTPMultiResultData_RxByteCountGet', argument 1 of type "
                                        r"'API::HTTPMultiResultData const \*'"):
        flumen._flumen.HTTPMultiResultData_RxByteCountGet(snapshot)
    with pytest.raises(flumen.DomainError):
        snapshot.DebugCountersGetByName("rxbytes")
    history = client.ResultHistoryGet()
    with pytest.raises(OverflowError, match="in method 'HTTPMultiResultHistory_CumulativeGetByIndex', argument 2 of "
                                            "type 'std::size_t'"):
        history.CumulativeGetByIndex(-1)
    with pytest.raises(flumen.ConfigError):
        history.CumulativeGetByIndex(history.CumulativeLengthGet())


def test_batched_refresh_sends_one_command_per_owner_kind(flumen, fm, sim, ports, multi_server):
    clients = [client_of(ports[0]) for _ in range(2)]
    results = flumen.AbstractRefreshableResultList()
    for result in [c.ResultGet() for c in clients] + [multi_server.ResultGet()] + \
                  [c.ResultHistoryGet() for c in clients] + [multi_server.ResultHistoryGet()]:
        results.append(result)
    sim.clear_log()
    fm.ResultsRefresh(results)
    assert sorted(sim.log_names()) == sorted([
        "HTTP.MultiClient.GetCumulativeSnapshot/Batch", "HTTP.MultiServer.GetCumulativeSnapshot/Batch",
        "HTTP.MultiClient.GetHistory/Batch", "HTTP.MultiServer.GetHistory/Batch"])


def test_lists_and_objects_that_died(flumen, sim, ports, multi_server):
    clients = [ports[0].ProtocolHttpMultiClientAdd() for _ in range(2)]
    listed = ports[0].ProtocolHttpMultiClientGet()
    assert isinstance(listed, flumen.HTTPMultiClientList)
    assert [c.this for c in listed] == [c.this for c in clients]
    servers = ports[1].ProtocolHttpMultiServerGet()
    assert isinstance(servers, flumen.HTTPMultiServerList) and len(servers) == 1

    client = clients[0]
    history = client.ResultHistoryGet()
    samples = history.CumulativeGet()
    assert isinstance(samples, flumen.HTTPMultiDataList) and len(samples) == 1
    sample = samples[0]
    assert sample.TimestampGet() > 0
    assert list(flumen.HTTPMultiDataList(2, sample)) and len(flumen.HTTPMultiDataList(3)) == 3
    history.Clear()
    assert history.CumulativeLengthGet() == 0 and len(history.CumulativeGet()) == 0
    with pytest.raises(ReferenceError):
        sample.TimestampGet()
    with pytest.raises(ReferenceError):
        samples[0]
    snapshot = client.ResultGet()
    ports[0].ProtocolHttpMultiClientRemove(client)
    for dead in (lambda: client.StatusGet(), lambda: snapshot.RxByteCountGet(), lambda: history.Clear()):
        with pytest.raises(ReferenceError):
            dead()
    ports[1].ProtocolHttpMultiServerRemove(multi_server)
    with pytest.raises(ReferenceError):
        multi_server.StatusGet()
    assert len(ports[0].ProtocolHttpMultiClientGet()) == 1
