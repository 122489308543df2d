"""PPPoE clients and their PPP links from Python against flumen-simserver:
sessions on the server clock, started waiting or in the background, the
server's refusals, the authentication and control protocols, masked
credentials, and the objects of a removed client."""
import pytest

from simserver import simserver  # noqa: F401  (fixture)
from wire import i64, lst, s

HOST = "127.0.0.1"
SECOND = 1_000_000_000
MAC = "00:11:22:33:44:55"
ZERO_ID = "00:00:00:00:00:00:00:00"


@pytest.fixture
def port(fm, simserver):
    port = fm.ServerAdd(HOST, simserver.port).PortCreate("trunk-1-1")
    port.Layer2EthIISet().MacSet(MAC)
    return port


@pytest.fixture
def client(port, simserver):
    client = port.Layer25PPPoEAdd()
    simserver.clear_log()
    return client


def ids(objects):
    return [o.this for o in objects]


def set_times(simserver, discovery, request):
    simserver.control("Sim.SetPPPoETimes", lst(i64(discovery), i64(request)))


def set_account(simserver, peer_id, password):
    simserver.control("Sim.SetPPPAccount", lst(s(peer_id), s(password)))


def status(flumen, client):
    return flumen.ConvertPPPoEStatusToString(client.StatusGet())


# -- clients on the port --------------------------------------------------------------


def test_clients_need_the_layer_2_and_each_has_its_own_link(flumen, fm, simserver):
    port = fm.ServerAdd(HOST, simserver.port).PortCreate("trunk-1-1")
    with pytest.raises(flumen.ConfigError):
        port.Layer25PPPoEAdd()
    assert "PPPoE.Client.Create" not in simserver.log_names()
    port.Layer2EthIISet()
    first, second = port.Layer25PPPoEAdd(), port.Layer25PPPoEAdd()
    clients = port.Layer25PPPoEGet()
    assert isinstance(clients, flumen.Layer25PPPoEList) and ids(clients) == ids([first, second])
    assert first.PppGet().this != second.PppGet().this and first.PppGet().this == first.PppGet().this
    assert first.PppGet().PortGet().this == port.this and first.ServerGet().this == port.ServerGet().this
    assert simserver.log_names().count("PPP.CreateOnTopOfPPPoE") == 2
    simserver.clear_log()
    # Cached: no remote call.
    assert (first.SessionIdGet(), first.ServiceNameGet()) == (0, "")
    ppp = first.PppGet()
    assert [len(get()) for get in (ppp.AuthProtocolPapGet, ppp.AuthProtocolChapGet, ppp.NcpIpcpGet,
                                   ppp.NcpIpv6cpGet)] == [0, 0, 0, 0]
    assert simserver.log_names() == []


def test_status_texts_and_constants(flumen):
    names = ["Initial", "Discovering", "Requesting", "SessionActive", "Terminated"]
    assert [flumen.ConvertPPPoEStatusToString(value) for value in range(5)] == names
    assert [getattr(flumen, "PPPoEStatus_" + name) for name in names] == list(range(5))
    with pytest.raises(RuntimeError, match="API::PPPoEStatus: 5"):
        flumen.ConvertPPPoEStatusToString(5)
    with pytest.raises(OverflowError, match="argument 1 of type 'API::PPPoEStatus'"):
        flumen.ConvertPPPoEStatusToString(2 ** 40)


# -- sessions on the server clock -----------------------------------------------------------


def test_a_session_goes_through_its_states_on_the_server_clock(flumen, client, simserver):
    simserver.freeze_clock()
    set_times(simserver, 1 * SECOND, 2 * SECOND)
    assert client.StatusGet() == flumen.PPPoEStatus_Initial
    client.StartAsync()
    client.StartAsync()                      # parked already: nothing more is sent
    assert status(flumen, client) == "Discovering"
    simserver.advance_clock(SECOND - 1)
    assert status(flumen, client) == "Discovering"
    simserver.advance_clock(1)
    assert status(flumen, client) == "Requesting"
    simserver.advance_clock(2 * SECOND)
    assert status(flumen, client) == "SessionActive"
    assert client.SessionIdGet() == 0        # not collected yet
    session = client.Start()
    assert session > 0 and client.SessionIdGet() == session
    assert simserver.log_names().count("PPPoE.Client.Start") == 1
    assert "Status: SessionActive" in client.DescriptionGet()
    client.Terminate()
    assert status(flumen, client) == "Terminated" and client.SessionIdGet() == session


def test_background_starts_of_several_clients_are_collected_later(flumen, port, simserver):
    simserver.freeze_clock()
    set_times(simserver, SECOND, SECOND)
    clients = [port.Layer25PPPoEAdd() for _ in range(3)]
    for client in clients:
        client.StartAsync()
    # Asked after the starts on the same connection: the server has them all.
    assert [client.StatusGet() for client in clients] == [flumen.PPPoEStatus_Discovering] * 3
    simserver.advance_clock(2 * SECOND)
    sessions = [client.Start() for client in clients]
    assert len(set(sessions)) == 3
    assert [client.SessionIdGet() for client in clients] == sessions
    assert simserver.log_names().count("PPPoE.Client.Start") == 3


def test_a_start_waits_for_the_session_in_real_time(flumen, client, simserver):
    set_times(simserver, 100_000_000, 100_000_000)
    assert client.Start() > 0
    assert status(flumen, client) == "SessionActive"


@pytest.mark.parametrize("service, offered", [("", ["internet"]), ("internet", ["internet"]),
                                              ("video", ["internet", "video"]), ("video", ["internet"])])
def test_the_service_name_must_be_offered(flumen, client, simserver, service, offered):
    simserver.control("Sim.SetPPPoEServiceNames", lst(s(*offered)))
    client.ServiceNameSet(service)
    assert client.ServiceNameGet() == service
    if service == "" or service in offered:
        assert client.Start() > 0
        return
    with pytest.raises(flumen.ConfigError, match="^PPPoE service name error: video"):
        client.Start()
    assert status(flumen, client) == "Initial" and client.SessionIdGet() == 0


def test_credentials_and_a_discovery_time_out(flumen, client, simserver):
    ppp = client.PppGet()
    assert client.Start() > 0                # no account: anything passes
    client.Terminate()
    set_account(simserver, "alice", "right")
    with pytest.raises(flumen.ConfigError, match="^Session is not available"):
        client.Start()                       # no credentials configured
    pap = ppp.AuthProtocolPapAdd()
    pap.PeerIDSet("alice")
    pap.PasswordSet("wrong")
    with pytest.raises(flumen.ConfigError, match="^Session is not available"):
        client.Start()
    assert status(flumen, client) == "Terminated"
    pap.PasswordSet("right")
    session = client.Start()
    client.Terminate()
    pap.PeerIDSet("bob")
    ppp.AuthProtocolChapAdd().SecretSet("right")   # CHAP with the account's password
    assert client.Start() > session
    client.Terminate()

    simserver.fail_next("PPPoE.Client.Start", ["DomainError", "InitializationError", "PPPoEDiscoveryTimeout"], "")
    with pytest.raises(flumen.InitializationError, match="^PPPoE discovery timed out"):
        client.Start()
    assert client.SessionIdGet() > session


# -- control protocols -------------------------------------------------------------------


def test_control_protocols_negotiate_when_the_session_is_up(flumen, client, simserver):
    ppp = client.PppGet()
    ipcp, other_ipcp = ppp.NcpIpcpAdd(), ppp.NcpIpcpAdd()
    ipv6cp = ppp.NcpIpv6cpAdd()
    assert simserver.log_names() == []       # adding sends nothing
    assert (ipcp.IpAddressGet(), ipcp.IpAddressRemoteGet()) == ("0.0.0.0", "0.0.0.0")
    assert (ipv6cp.InterfaceIdentifierGet(), ipv6cp.InterfaceIdentifierRemoteGet()) == ("02:11:22:ff:fe:33:44:55",
                                                                                       ZERO_ID)
    with pytest.raises(flumen.ConfigError):
        ipcp.IpAddressSet("10.1.1")
    client.Start()
    assigned = ipcp.IpAddressGet()
    assert assigned not in ("0.0.0.0", "") and other_ipcp.IpAddressGet() == assigned
    assert ipcp.IpAddressRemoteGet() != "0.0.0.0"
    assert ipv6cp.InterfaceIdentifierRemoteGet() != ZERO_ID
    ipcp.Close()
    ipv6cp.Close()
    assert (ipcp.IpAddressGet(), ipcp.IpAddressRemoteGet()) == ("0.0.0.0", "0.0.0.0")
    assert ipv6cp.InterfaceIdentifierRemoteGet() == ZERO_ID
    # A proposed address is kept; Open on the active session negotiates at once.
    other_ipcp.IpAddressSet("10.9.9.9")
    ipcp.Open()
    ipv6cp.Open()
    assert (ipcp.IpAddressGet(), ipv6cp.InterfaceIdentifierRemoteGet() != ZERO_ID) == ("10.9.9.9", True)
    client.Terminate()
    assert (ipcp.IpAddressGet(), ipcp.IpAddressRemoteGet()) == ("10.9.9.9", "0.0.0.0")
    simserver.clear_log()
    ipcp.IpAddressPeerProvided()
    assert simserver.log_names() == ["PPP.IPv4CP.SetLocalIPAddressPeerProvided"]
    assert ipcp.IpAddressGet() == "0.0.0.0"


def test_a_closed_protocol_does_not_negotiate(client):
    ppp = client.PppGet()
    ipcp = ppp.NcpIpcpAdd()
    ipcp.Close()
    client.Start()
    assert ipcp.IpAddressRemoteGet() == "0.0.0.0"


# -- credentials -------------------------------------------------------------------------


def test_credentials_are_masked_in_descriptions_but_not_in_getters(client, simserver):
    ppp = client.PppGet()
    pap, chap = ppp.AuthProtocolPapAdd(), ppp.AuthProtocolChapAdd()
    assert "Password: ********" in pap.DescriptionGet()
    pap.PeerIDSet("alice")
    pap.PasswordSet("hunter2")
    chap.SecretSet("open sesame")
    assert (pap.PeerIDGet(), pap.PasswordGet(), chap.SecretGet()) == ("alice", "hunter2", "open sesame")
    description = client.DescriptionGet()
    assert "hunter2" not in description and "open sesame" not in description
    assert description.count("********") == 2 and "PeerID: alice" in description
    # The server got them as given.
    sent = dict(simserver.get_log())
    assert [e.elements[0] for e in sent["PPP.PAP.SetConfig"].elements[1:]] == [b"alice", b"hunter2"]
    assert sent["PPP.CHAP.SetSecret"].elements[1].elements[0] == b"open sesame"


def test_a_refused_pap_pair_leaves_the_old_values(flumen, client, simserver):
    pap = client.PppGet().AuthProtocolPapAdd()
    pap.PeerIDSet("alice")
    simserver.fail_next("PPP.PAP.SetConfig", ["DomainError", "ConfigError", "InvalidConfig"], "no")
    with pytest.raises(flumen.ConfigError):
        pap.PasswordSet("first")
    assert (pap.PeerIDGet(), pap.PasswordGet()) == ("alice", "")
    pap.PeerIDSet("bob")                     # the password is unset again: nothing sent
    assert simserver.log_names().count("PPP.PAP.SetConfig") == 1


# -- ownership, lists and entry errors -------------------------------------------------------


def test_borrowed_protocols_cannot_be_deleted(flumen, client):
    ppp = client.PppGet()
    pap, ipcp = ppp.AuthProtocolPapAdd(), ppp.NcpIpcpAdd()
    native = flumen._flumen
    for _ in range(2):
        with pytest.raises(ValueError, match="not owned by Python"):
            native.delete_PPPAuthProtocol(pap)
        with pytest.raises(ValueError, match="not owned by Python"):
            native.delete_PPPNetworkControlProtocol(ipcp)
    assert ppp.AuthProtocolPapGet()[0].this == pap.this and ipcp.IpAddressGet() == "0.0.0.0"


def test_a_removed_client_takes_its_tree_and_sends_nothing(port, client, simserver):
    ppp = client.PppGet()
    objects = [client, ppp, ppp.AuthProtocolPapAdd(), ppp.AuthProtocolChapAdd(), ppp.NcpIpcpAdd(),
               ppp.NcpIpv6cpAdd()]
    simserver.clear_log()
    port.Layer25PPPoERemove(client)
    for stale in objects:
        with pytest.raises(ReferenceError):
            stale.DescriptionGet()
    assert len(port.Layer25PPPoEGet()) == 0
    assert simserver.log_names() == []


def test_pap_lists_have_the_full_set_and_chap_lists_the_basic_one(flumen, client):
    ppp = client.PppGet()
    first, second = ppp.AuthProtocolPapAdd(), ppp.AuthProtocolPapAdd()
    papers = ppp.AuthProtocolPapGet()
    assert ids(papers) == ids([first, second])
    papers.append(first)
    assert papers.size() == 3 and papers.back().this == first.this and papers.pop().this == first.this
    ppp.AuthProtocolPapAdd()
    assert len(papers) == 2                  # a copy
    papers.clear()
    assert papers.empty()
    for operation in (papers.front, papers.back, papers.pop_back, papers.pop):
        with pytest.raises(IndexError):
            operation()
    chaps = ppp.AuthProtocolChapGet()
    assert isinstance(chaps, flumen.CHAPProtocolList) and not hasattr(chaps, "append")
    assert isinstance(ppp.NcpIpcpGet(), flumen.IPCPProtocolList)
    assert isinstance(ppp.NcpIpv6cpGet(), flumen.IPv6CPProtocolList)


def test_the_overloaded_port_getter_names_both_forms(flumen, client):
    ppp = client.PppGet()
    with pytest.raises(NotImplementedError) as raised:
        flumen._flumen.PPPProtocol_PortGet(ppp, 1)
    assert str(raised.value) == (
        "Wrong number or type of arguments for overloaded function 'PPPProtocol_PortGet'.\n"
        "  Possible C/C++ prototypes are:\n"
        "    API::PPPProtocol::PortGet() const\n"
        "    API::PPPProtocol::PortGet()\n")
    pap = ppp.AuthProtocolPapAdd()
    assert pap.GetPPPProtocol().this == ppp.this and ppp.AuthProtocolChapAdd().GetPPPProtocol().this == ppp.this
