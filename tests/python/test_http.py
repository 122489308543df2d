"""HTTP requests between two ports from Python, end to end against
flumen-simserver on a frozen clock: a transfer seen from both sides with its
capture, the server's session once the client has finished, a batched
refresh of snapshots, scheduled starts alone and in a group, refused,
timed-out and stopped requests, the stand-in's refusals, the overloaded
entries, the lists and objects that died."""
import time

import pytest

from simserver import shared_simserver, _module_simserver, sim, ports  # noqa: F401  (fixtures)

HOST = "127.0.0.1"
MS = 1_000_000
SECOND = 1000 * MS
SIZE = 10_000_000
RATE = 125_000_000  # the stand-in's default: 1 Gbit/s


@pytest.fixture
def http_server(ports):
    server = ports[1].ProtocolHttpServerAdd()
    server.Start()
    return server


def client_of(port, address="10.0.0.2", size=SIZE, tcp_port=80):
    client = port.ProtocolHttpClientAdd()
    client.RemoteAddressSet(address)
    client.RemotePortSet(tcp_port)
    client.RequestSizeSet(size)
    return client


def test_a_get_moves_its_payload_at_the_rate_and_both_sides_count_it(flumen, sim, ports, http_server):
    client = client_of(ports[0])
    client.CaptureEnable()
    client.RequestStart()
    assert client.RequestStatusGet() == flumen.HTTPRequestStatus_Connecting
    assert not client.WaitUntilConnected(0)
    sim.advance_clock(1 * MS)
    assert client.WaitUntilConnected(0)
    assert client.RequestStatusGet() == flumen.HTTPRequestStatus_Running
    assert not client.WaitUntilFinished(0)
    sim.advance_clock(40 * MS)  # half the payload
    snapshot = client.ResultGet()
    snapshot.Refresh()
    assert snapshot.RxByteCountPayloadGet() == RATE * 40 // 1000
    sim.advance_clock(40 * MS)
    assert client.WaitUntilFinished(0)
    assert client.FinishedGet() and client.HasSession() and not client.HasError()
    assert client.ErrorMessageGet() == ""

    snapshot.Refresh()
    assert snapshot.RxByteCountPayloadGet() == SIZE
    assert snapshot.TxByteCountPayloadGet() == 0
    speed = snapshot.AverageDataSpeedGet()
    assert speed.ByteRateGet() == pytest.approx(RATE, rel=1e-4)
    assert snapshot.LatencyAverageGet(-1) == -1

    server_id = client.ServerClientIdGet()
    assert list(http_server.ClientIdentifiersGet()) == [server_id]
    assert http_server.HasSession(server_id)
    on_server = http_server.ResultGet(server_id)
    assert on_server.TxByteCountTotalGet() == snapshot.RxByteCountTotalGet()
    assert on_server.RxByteCountTotalGet() == snapshot.TxByteCountTotalGet()
    assert on_server.AverageDataSpeedGet().ByteRateGet() == pytest.approx(RATE, rel=1e-4)
    info = http_server.HttpSessionInfoGet(server_id)
    assert info.RoleGet() == flumen.HTTPSessionInfo_Role_Server
    assert info.RequestSizeGet() == SIZE
    assert info.RequestStatusGet() == flumen.HTTPRequestStatus_Finished

    captured = client.CaptureGet()
    data = captured.HttpBytesGet()
    header = "HTTP/1.1 200 OK\r\nContent-Length: 10000000\r\n\r\n"
    assert captured.HttpSizeGet() == len(header) + SIZE
    assert data.startswith(header)
    assert data[len(header) + 255] == "\udcff"  # the byte 0xFF, escaped
    assert "Capture.Enabled: 1" in client.DescriptionGet()


def test_the_server_client_id_is_known_before_the_request_connects(ports, http_server, sim):
    client = client_of(ports[0], size=1000)
    server_id = client.ServerClientIdGet()
    assert server_id.endswith(client.ClientIdGet())
    assert not http_server.HasSession(server_id)
    client.RequestStart()
    sim.advance_clock(SECOND)
    assert list(http_server.ClientIdentifiersGet()) == [server_id]


def test_the_server_knows_the_session_as_soon_as_its_client_has_finished(ports, http_server, sim):
    client = client_of(ports[0], size=100_000)
    client.RequestStart()
    sim.reset()  # the clock runs on from here: the request connects after 1 ms and ends 0.8 ms later
    time.sleep(0.005)
    assert client.WaitUntilFinished(SECOND)
    # Well before the server's next tick of the clock.
    assert http_server.ResultGet(client.ServerClientIdGet()).TxByteCountPayloadGet() == 100_000


def snapshot_figures(snapshot):
    return (snapshot.TimestampGet(), snapshot.RxByteCountTotalGet(), snapshot.TxByteCountTotalGet(),
            snapshot.RxByteCountPayloadGet(), snapshot.TxByteCountPayloadGet())


def test_a_batched_refresh_of_snapshots_sends_one_command_and_gives_what_single_refreshes_give(
        flumen, fm, sim, ports, http_server):
    clients = [client_of(ports[0]), client_of(ports[0], size=1000)]
    for client in clients:
        client.RequestStart()
    snapshots = [client.ResultGet() for client in clients]
    sim.advance_clock(40 * MS)  # the first halfway, the second done
    snapshots.append(http_server.ResultGet(clients[0].ServerClientIdGet()))
    sim.advance_clock(1 * MS)
    sim.clear_log()
    fm.ResultsRefresh(flumen.AbstractRefreshableResultList(snapshots))
    assert sim.log_names() == ["HTTP.SessionInfo.GetCumulativeSnapshot/Batch"]
    batched = [snapshot_figures(snapshot) for snapshot in snapshots]
    assert batched[0][3] == RATE * 40 // 1000 and batched[1][3] == 1000
    for snapshot in snapshots:
        snapshot.Refresh()
    assert [snapshot_figures(snapshot) for snapshot in snapshots] == batched


def test_a_put_moves_its_payload_up_and_latency_is_counted_when_enabled(flumen, sim, ports, http_server):
    client = client_of(ports[0], size=1000)
    client.HttpMethodSet("put")
    client.LatencyEnable()
    client.RequestStart()
    sim.advance_clock(SECOND)
    snapshot = client.ResultGet()
    assert snapshot.TxByteCountPayloadGet() == 1000
    assert snapshot.LatencyAverageGet(-1) > 0
    on_server = http_server.ResultGet(client.ServerClientIdGet())
    assert on_server.RxByteCountPayloadGet() == 1000
    assert on_server.AverageDataSpeedGet().ByteRateGet() == snapshot.AverageDataSpeedGet().ByteRateGet()


def test_a_scheduled_request_waits_for_its_schedule(flumen, sim, ports, http_server):
    client = client_of(ports[0], size=1000)
    client.RequestStartTypeSet(flumen.HTTPClient_RequestStartType_Scheduled)
    client.RequestInitialTimeToWaitSet(2 * SECOND)
    (schedule,) = client.ScheduleGet()
    assert schedule.InitialTimeToWaitGet() == 2 * SECOND
    client.ScheduleStart()
    assert client.RequestStatusGet() == flumen.HTTPRequestStatus_Scheduled
    sim.advance_clock(2 * SECOND - 1)
    assert client.RequestStatusGet() == flumen.HTTPRequestStatus_Scheduled
    sim.advance_clock(1 + 1 * MS)
    assert client.RequestStatusGet() == flumen.HTTPRequestStatus_Running
    sim.advance_clock(SECOND)
    assert client.WaitUntilFinished(0)


def test_a_group_starts_direct_and_scheduled_clients_at_one_instant(flumen, fm, sim, ports, http_server):
    direct = client_of(ports[0], size=1000)
    scheduled = client_of(ports[0], size=1000)
    scheduled.RequestStartTypeSet(flumen.HTTPClient_RequestStartType_Scheduled)
    scheduled.RequestInitialTimeToWaitSet(SECOND)
    group = fm.ScheduleGroupCreate()
    group.MembersAdd(direct)
    group.MembersAdd(scheduled)
    assert group.MembersLengthGet() == 2
    assert {member.this for member in group.MembersGet()} == {direct.this, scheduled.this}
    group.Prepare()
    group.Start()
    sim.advance_clock(2 * MS)
    assert direct.RequestStatusGet() == flumen.HTTPRequestStatus_Finished
    assert scheduled.RequestStatusGet() == flumen.HTTPRequestStatus_Scheduled
    sim.advance_clock(SECOND)
    assert scheduled.RequestStatusGet() == flumen.HTTPRequestStatus_Finished
    group.Stop()
    ports[0].ProtocolHttpClientRemove(direct)
    assert group.MembersLengthGet() == 1


def test_requests_that_cannot_connect_fail_with_the_tcp_error(flumen, sim, ports, http_server):
    refused = client_of(ports[0], tcp_port=8080)
    unknown = client_of(ports[0], address="10.9.9.9")
    for client in (refused, unknown):
        client.RequestStart()
    sim.advance_clock(1 * MS)
    assert refused.HasError()
    assert refused.ErrorMessageGet() == "TCP connection refused"
    with pytest.raises(flumen.TCPConnectionRefused):
        refused.WaitUntilFinished(0)
    with pytest.raises(flumen.TechnicalError, match="Technical error: Error"):
        refused.WaitUntilConnected(0)
    assert refused.HttpSessionInfoGet().RequestStatusGet() == flumen.HTTPRequestStatus_Error

    assert unknown.RequestStatusGet() == flumen.HTTPRequestStatus_Connecting
    sim.advance_clock(3 * SECOND)
    with pytest.raises(flumen.TCPConnectionTimeout):
        unknown.WaitUntilFinished(0)
    assert list(http_server.ClientIdentifiersGet()) == []


def test_a_stopped_request_is_stopped_for_the_client_and_failed_for_the_server(flumen, sim, ports, http_server):
    client = client_of(ports[0])
    client.RequestStart()
    sim.advance_clock(10 * MS)
    client.RequestStop()
    sim.advance_clock(SECOND)
    assert client.RequestStatusGet() == flumen.HTTPRequestStatus_Stopped
    with pytest.raises(flumen.ConfigError, match="^Config error: Stopped"):
        client.WaitUntilConnected(0)
    with pytest.raises(flumen.ConfigError, match="^Invalid action for state: Stopped"):
        client.WaitUntilFinished(0)
    info = http_server.HttpSessionInfoGet(client.ServerClientIdGet())
    assert info.RequestStatusGet() == flumen.HTTPRequestStatus_Error
    assert info.ErrorMessageGet() == "TCP connection was reset by peer"
    assert client.ResultGet().RxByteCountPayloadGet() == RATE * 9 // 1000


@pytest.mark.parametrize("action, message", [
    (lambda c, s: c.RequestUriSet("ftp://10.0.0.2/"), "^Invalid request URI: ftp://10.0.0.2/"),
    (lambda c, s: c.RemotePortSet(70000), "^Invalid port number 70000"),
    (lambda c, s: c.ReceiveWindowScalingValueSet(15), "^Invalid TCP receive window scale factor: 15"),
    (lambda c, s: s.PortSet(65536), "^Invalid port number 65536"),
    (lambda c, s: c.LocalPortSet(0), "^Invalid config: 0"),
    (lambda c, s: c.RequestSizeSet(-1), r"^Invalid request size\. Minimum request size is 0\.$"),
])
def test_the_stand_in_refuses_what_a_test_server_refuses(flumen, ports, http_server, action, message):
    with pytest.raises(flumen.ConfigError, match=message):
        action(ports[0].ProtocolHttpClientAdd(), http_server)


def test_a_uri_sets_address_port_and_page_and_a_second_server_on_a_port_is_refused(flumen, ports, http_server):
    client = ports[0].ProtocolHttpClientAdd()
    client.RequestUriSet("HTTP://10.0.0.2:8080/index.html")
    assert (client.RemoteAddressGet(), client.RemotePortGet(), client.RequestPageGet()) == (
        "10.0.0.2", 8080, "/index.html")
    assert client.RequestUriGet() == "http://10.0.0.2:8080/index.html"
    second = ports[1].ProtocolHttpServerAdd()
    with pytest.raises(flumen.PortNumberAlreadyUsed):
        second.Start()
    second.PortSet(8080)
    second.Start()
    assert second.StatusGet() == flumen.HTTPServerStatus_Running


def test_overloaded_entries_choose_their_form(flumen, ports):
    client = ports[0].ProtocolHttpClientAdd()
    client.HttpMethodSet(True)
    assert client.HttpMethodGet() == flumen.HTTPRequestMethod_Options
    client.HttpMethodSet("trace")
    assert client.HttpMethodGet() == flumen.HTTPRequestMethod_Trace
    client.CaptureEnable(False)
    assert not client.IsCaptureEnabled()
    client.CaptureEnable()
    assert client.IsCaptureEnabled()
    cases = [
        ("HttpMethodSet", (2 ** 31,), ["API::HTTPClient::HttpMethodSet(API::HTTPRequestMethod)",
                                       "API::HTTPClient::HttpMethodSet(std::string const &)"]),
        ("CaptureEnable", (1,), ["API::HTTPClient::CaptureEnable(bool)", "API::HTTPClient::CaptureEnable()"]),
        ("LatencyEnable", (1,), ["API::HTTPClient::LatencyEnable(bool)", "API::HTTPClient::LatencyEnable()"]),
    ]
    for entry, args, forms in cases:
        with pytest.raises(NotImplementedError) as raised:
            getattr(client, entry)(*args)
        text = str(raised.value)
        assert f"overloaded function 'HTTPClient_{entry}'" in text
        assert [line.strip() for line in text.splitlines()[2:] if line.strip()] == forms
    with pytest.raises(TypeError, match=r"argument 2 of type 'bool'"):
        client.ReceiveWindowScalingEnable(1)
    with pytest.raises(OverflowError, match=r"in method 'HTTPClient_LocalPortSet', argument 2 of type 'int32_t'"):
        client.LocalPortSet(2 ** 31)
    with pytest.raises(TypeError, match=r"in method 'HTTPClient_RequestSizeSet', argument 2 of type 'int64_t'"):
        client.RequestSizeSet(1.5)
    with pytest.raises(RuntimeError):
        client.RequestStartTypeSet(7)


def test_conversions(flumen):
    assert flumen.ConvertRequestStartTypeToString(1) == "scheduled"
    assert flumen.ParseRequestStartType("DIRECT") == 0
    assert flumen.ConvertHTTPRequestMethodToString(2) == "GET"
    assert flumen.ParseHTTPRequestMethodFromString("post") == 4
    assert flumen.ParseHTTPRequestTypeFromString("duration") == 1
    assert flumen.ConvertHTTPRequestStatusToString(3) == "Running"
    assert flumen.ConvertHTTPMultiClientStatusToString(4) == "Stopped"
    assert flumen.ParseTCPCongestionAvoidanceAlgorithmFromString("NewReno") == 1
    with pytest.raises(RuntimeError):
        flumen.ConvertHTTPRequestMethodToString(8)
    with pytest.raises(flumen.ConfigError, match="^Failed to parse enum string: HTTPRequestStatus: x"):
        flumen.ParseHTTPRequestStatusFromString("x")
    with pytest.raises(TypeError):
        flumen.ParseRequestStartType(1)


def test_lists_and_objects_that_died(flumen, ports, http_server):
    clients = [ports[0].ProtocolHttpClientAdd() for _ in range(2)]
    listed = ports[0].ProtocolHttpClientGet()
    assert isinstance(listed, flumen.HTTPClientList)
    assert [c.this for c in listed] == [c.this for c in clients]
    servers = ports[1].ProtocolHttpServerGet()
    assert isinstance(servers, flumen.HTTPServerList) and len(servers) == 1

    client = clients[0]
    info = client.HttpSessionInfoGet()
    snapshot = info.ResultGet()
    client.HttpSessionInfoDestroy()
    for dead in (info, snapshot):
        with pytest.raises(ReferenceError):
            dead.RoleGet() if dead is info else dead.RxByteCountTotalGet()
    data = client.CaptureGet()
    older = client.CaptureGet()
    assert data.HttpSizeGet() == 0 and older.HttpSizeGet() == 0
    client.CaptureClear()
    with pytest.raises(ReferenceError):
        data.HttpSizeGet()
    ports[0].ProtocolHttpClientRemove(client)
    with pytest.raises(ReferenceError):
        client.RequestStatusGet()
    ports[1].ProtocolHttpServerRemove(http_server)
    with pytest.raises(ReferenceError):
        http_server.StatusGet()
    assert len(ports[0].ProtocolHttpClientGet()) == 1
