"""HTTP clients of wireless endpoints from Python, end to end against the
stand-in Rallyhub on a frozen clock: a download that the endpoint's scenario
runs to its end with its results, a stopped scenario, a request without a
server, TCP Prague per device, stale objects, the list, and the entries'
overload and argument errors."""
import pytest

from rallyhub_standin import IPHONE, PHONE, fm, phone, rallyhub  # noqa: F401  (fixtures)

HOST = "127.0.0.1"
MS = 1_000_000
SECOND = 1000 * MS
LEAD = 2 * SECOND  # the stand-in starts a scenario this long after the request


@pytest.fixture
def hub(fm, rallyhub):
    rallyhub.freeze_clock()
    return fm.RallyhubAdd(HOST, rallyhub.port)


def download(endpoint, size=10_000_000, rate=1_000_000):
    client = endpoint.ProtocolHttpClientAdd()
    client.RemoteAddressSet("10.20.0.1")
    client.RemotePortSet(80)
    client.RequestSizeSet(size)
    client.RequestRateLimitSet(rate)
    return client


def start_scenario(endpoint):
    endpoint.Lock(True)
    endpoint.Prepare()
    return endpoint.Start()


def test_a_download_runs_with_the_scenario_to_its_end(rallyhub, phone, flumen):
    client = download(phone)
    client.HistorySamplingIntervalDurationSet(SECOND)
    assert client.RequestStatusGet() == flumen.HTTPRequestStatus_Configuration
    start_scenario(phone)
    assert client.RequestStatusGet() == flumen.HTTPRequestStatus_Scheduled
    rallyhub.advance_clock(LEAD + MS)
    assert client.RequestStatusGet() == flumen.HTTPRequestStatus_Running
    rallyhub.advance_clock(5 * SECOND)
    snapshot = client.ResultGet()
    snapshot.Refresh()
    assert 0 < snapshot.RxByteCountPayloadGet() < 10_000_000
    rallyhub.advance_clock(5 * SECOND)
    assert client.RequestStatusGet() == flumen.HTTPRequestStatus_Finished
    assert client.ErrorMessageGet() == ""
    snapshot.Refresh()
    assert snapshot.RxByteCountPayloadGet() == 10_000_000
    assert snapshot.TxByteCountPayloadGet() == 0

    info = client.HttpSessionInfoGet()
    assert (info.RequestSizeGet(), info.RequestMethodGet()) == (10_000_000, flumen.HTTPRequestMethod_Get)
    history = client.ResultHistoryGet()
    history.Refresh()
    assert history.IntervalLengthGet() > 0
    assert "HTTPClientMobile" in client.DescriptionGet()
    ids = (client.ClientIdGet(), client.ServerIdGet(), client.ServerClientIdGet())
    assert ids == (client.ClientIdGet(), client.ServerIdGet(), client.ServerClientIdGet())
    assert ids[1] in ids[2] and ids[0] in ids[2]


def test_an_upload_of_a_duration_is_stopped_with_its_scenario(rallyhub, phone, flumen):
    client = phone.ProtocolHttpClientAdd()
    client.RemoteAddressSet("10.20.0.1")
    client.RemotePortSet(8080)
    client.HttpMethodSet("put")
    client.RequestDurationSet(60 * SECOND)
    assert client.HttpMethodGet() == flumen.HTTPRequestMethod_Put
    start_scenario(phone)
    rallyhub.advance_clock(LEAD + SECOND)
    phone.Stop()
    rallyhub.advance_clock(SECOND)
    assert client.RequestStatusGet() == flumen.HTTPRequestStatus_Stopped
    result = client.ResultGet()
    result.Refresh()
    assert result.TxByteCountPayloadGet() > 0 and result.RxByteCountPayloadGet() == 0


def test_a_request_without_a_server_fails(rallyhub, phone, flumen):
    client = phone.ProtocolHttpClientAdd()
    assert client.RemotePortGet() == -1 and client.RemoteAddressGet() == ""
    client.RequestSizeSet(1000)
    start_scenario(phone)
    rallyhub.advance_clock(LEAD + SECOND)
    assert client.RequestStatusGet() == flumen.HTTPRequestStatus_Error
    assert client.ErrorMessageGet() == ""


def test_prague_is_on_only_where_the_device_supports_it(hub):
    for device, expected in ((PHONE, True), (IPHONE, False)):
        client = hub.DeviceGet(device).ProtocolHttpClientAdd()
        assert client.TcpPragueIsEnabled() is False
        client.TcpPragueEnable(True)
        assert client.TcpPragueIsEnabled() is expected


def test_stale_sessions_and_clients_and_the_list(phone, flumen):
    client = phone.ProtocolHttpClientAdd()
    other = phone.ProtocolHttpClientAdd()
    info, snapshot = client.HttpSessionInfoGet(), client.ResultGet()
    client.HttpSessionInfoDestroy()
    for stale in (info.RequestSizeGet, snapshot.RxByteCountPayloadGet):
        with pytest.raises(ReferenceError):
            stale()
    assert client.ResultGet().RxByteCountPayloadGet() == 0   # a new session information

    clients = phone.ProtocolHttpClientGet()
    assert isinstance(clients, flumen.HTTPClientMobileList) and len(clients) == 2
    assert not hasattr(clients, "size") and not hasattr(clients, "empty")
    phone.ProtocolHttpClientRemove(client)
    with pytest.raises(ReferenceError):
        phone.ProtocolHttpClientRemove(client)
    with pytest.raises(ReferenceError):
        client.ClientIdGet()
    with pytest.raises(ReferenceError):
        clients[0].LocalPortGet()
    assert len(phone.ProtocolHttpClientGet()) == 1
    assert phone.ProtocolHttpClientGet()[0].ClientIdGet() == other.ClientIdGet()


def test_overloads_and_argument_errors(phone, flumen):
    client = phone.ProtocolHttpClientAdd()
    method = ("Wrong number or type of arguments for overloaded function 'HTTPClientMobile_HttpMethodSet'.\n"
              "  Possible C/C++ prototypes are:\n"
              "    API::HTTPClientMobile::HttpMethodSet(API::HTTPRequestMethod)\n"
              "    API::HTTPClientMobile::HttpMethodSet(std::string const &)\n")
    for bad in (1.5, b"GET", 2**40):
        with pytest.raises(NotImplementedError) as raised:
            client.HttpMethodSet(bad)
        assert str(raised.value) == method
    with pytest.raises(ValueError, match="invalid null reference in method 'HTTPClientMobile_HttpMethodSet', "
                                         "argument 2 of type 'std::string const &'"):
        client.HttpMethodSet(None)
    with pytest.raises(RuntimeError):
        client.HttpMethodSet(9)
    with pytest.raises(flumen.ConfigError):
        client.HttpMethodSet("fetch")
    client.HttpMethodSet(flumen.HTTPRequestMethod_Put)
    assert client.HttpMethodGet() == flumen.HTTPRequestMethod_Put

    latency = ("Wrong number or type of arguments for overloaded function 'HTTPClientMobile_LatencyEnable'.\n"
               "  Possible C/C++ prototypes are:\n"
               "    API::HTTPClientMobile::LatencyEnable(bool)\n"
               "    API::HTTPClientMobile::LatencyEnable()\n")
    with pytest.raises(NotImplementedError) as raised:
        client.LatencyEnable(1)
    assert str(raised.value) == latency
    client.LatencyEnable()
    client.LatencyEnable(False)

    with pytest.raises(TypeError, match="in method 'HTTPClientMobile_RestartEnable', argument 2 of type 'bool'"):
        client.RestartEnable(1)
    with pytest.raises(OverflowError, match="argument 2 of type 'int32_t'"):
        client.TypeOfServiceSet(2**31)
    with pytest.raises(TypeError, match="argument 2 of type 'int64_t'"):
        client.RequestSizeSet("10")
    with pytest.raises(ValueError, match="HTTPClientMobile_RemoteAddressSet', argument 2 of type 'std::string const &'"):
        client.RemoteAddressSet(None)
    client.RemotePortSet(8080)
    with pytest.raises(RuntimeError, match="^Corvane::Communication::InvalidConfig: "):
        client.RemotePortSet(0)
    assert client.RemotePortGet() == 8080
    with pytest.raises(TypeError, match="argument 1 of type 'API::HTTPClientMobile const \\*'"):
        flumen._flumen.HTTPClientMobile_LocalPortGet(phone)
