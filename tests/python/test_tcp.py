"""The TCP side of HTTP requests, TCP tunnels and telnet clients from Python,
end to end against flumen-simserver: the TCP view of a transfer (state,
settings, counters as snapshot and history, batched refreshes, counters the
server leaves out), a tunnel to a loopback echo peer (how each peer's end or
reset, and a failed send, reach the other peer; a remote peer that pauses
reading), the stand-in's sockets once their peer reset, telnet against the
stand-in's hosts, the lists and their error texts, and objects that died."""
import select
import socket
import struct
import threading

import pytest

from simserver import shared_simserver, _module_simserver, sim, ports  # noqa: F401  (fixtures)
from wire import RemoteError, i32, i64, lst, s

HOST = "127.0.0.1"
MS = 1_000_000
SIZE = 10_000_000


@pytest.fixture
def transfer(ports, sim):
    """A GET of SIZE bytes from port 1 to an HTTP server on port 2, half done."""
    ports[1].ProtocolHttpServerAdd().Start()
    client = ports[0].ProtocolHttpClientAdd()
    client.RemoteAddressSet("10.0.0.2")
    client.RemotePortSet(80)
    client.RequestSizeSet(SIZE)
    client.RequestStart()
    sim.advance_clock(41 * MS)
    return client


def tcp_id(sim):
    return [node for name, node in sim.get_log() if name == "TCP.SessionInfo.GetCumulativeSnapshot"][-1].elements[0]


# The TCP view of an HTTP exchange

def test_the_tcp_view_of_a_running_get_counts_what_the_http_view_counts(flumen, sim, transfer):
    info = transfer.HttpSessionInfoGet().TcpSessionInfoGet()
    assert transfer.HttpSessionInfoGet().TcpSessionInfoGet() is not None
    assert info.ConnectionStateGet() == flumen.TCPConnectionState_ESTABLISHED
    assert info.CongestionAvoidanceAlgorithmGet() == flumen.TCPCongestionAvoidanceAlgorithm_NewReno
    assert info.MaximumSegmentSizeGet() == 1460
    assert info.PragueIsEnabled() is False

    http = transfer.ResultGet()
    http.Refresh()
    tcp = info.ResultGet()
    tcp.Refresh()
    assert tcp.RxByteCountPayloadGet() == http.RxByteCountTotalGet()
    assert tcp.RxSegmentCountTotalGet() == -(-http.RxByteCountTotalGet() // 1460) + 1
    assert tcp.RxByteCountTotalGet() == tcp.RxByteCountHeaderGet() + tcp.RxByteCountPayloadGet()
    assert tcp.ConnectionStateGet() == flumen.TCPConnectionState_ESTABLISHED
    assert tcp.NumberOfSynSentGet() == 1 and tcp.NumberOfFinSentGet() == 0
    assert tcp.RefreshTimestampGet() == sim.clock() == tcp.TimestampGet()
    text = tcp.DescriptionGet()
    assert "Cumulative/Interval" in text and "Time.FinSent" in text and "(not available)" in text

    sim.advance_clock(100 * MS)
    info.ResultGet().Refresh()
    assert tcp.RxByteCountPayloadGet() > http.RxByteCountTotalGet()
    assert info.ConnectionStateGet() == flumen.TCPConnectionState_TIME_WAIT
    assert tcp.NumberOfFinReceivedGet() == 1


def test_counters_the_server_leaves_out_raise_and_odd_states_read_closed(flumen, sim, transfer):
    info = transfer.HttpSessionInfoGet().TcpSessionInfoGet()
    tcp = info.ResultGet()
    session = tcp_id(sim)
    sim.control("Sim.TCP.DropCounter", lst(session, i32(312)))
    sim.control("Sim.TCP.SetCounter", lst(session, i32(410), i64(99)))
    tcp.Refresh()
    with pytest.raises(flumen.DomainError, match="The counter AverageRoundTripTime is unavailable"):
        tcp.RoundTripTimeAverageGet()
    assert tcp.RoundTripTimeCurrentGet() > 0
    assert "(unavailable)" in tcp.DescriptionGet()
    # The sample passes the number on; the session information reads CLOSED.
    assert tcp.ConnectionStateGet() == 99
    assert info.ConnectionStateGet() == flumen.TCPConnectionState_CLOSED


def test_the_history_fetches_when_made_and_merges_without_duplicates(flumen, sim, transfer):
    info = transfer.HttpSessionInfoGet().TcpSessionInfoGet()
    history = info.ResultHistoryGet()
    assert info.ResultHistoryGet() is not None
    assert history.CumulativeLengthGet() == 1 and history.IntervalLengthGet() == 1
    assert history.RefreshTimestampGet() == sim.clock()
    assert history.SamplingIntervalDurationGet() == 1_000_000_000
    history.SamplingIntervalDurationSet(10 * MS)
    assert history.CumulativeLengthGet() == 0
    history.Refresh()
    sim.advance_clock(25 * MS)
    history.Refresh()
    history.Refresh()
    samples = history.CumulativeGet()
    assert len(samples) == 3
    stamps = [sample.TimestampGet() for sample in samples]
    assert stamps == sorted(set(stamps))
    assert history.CumulativeLatestGet().TimestampGet() == stamps[-1]
    assert history.IntervalLatestGet().TimestampGet() == stamps[-2]
    assert history.CumulativeGetByTime(stamps[0]).RxSegmentCountTotalGet() >= 0
    with pytest.raises(flumen.ConfigError):
        history.CumulativeGetByTime(stamps[0] + 1)
    with pytest.raises(OverflowError, match="argument 2 of type 'std::size_t'"):
        history.CumulativeGetByIndex(-1)
    listed = flumen.TCPResultDataList(samples)
    assert len(listed) == 3 and listed[-1].TimestampGet() == stamps[-1]
    with pytest.raises(IndexError, match="index out of range"):
        listed[3]
    assert "Sampling interval duration" in history.DescriptionGet()
    history.Clear()
    with pytest.raises(ReferenceError):
        samples[0].TimestampGet()


def test_a_batched_refresh_asks_once_for_all_snapshots_and_histories(flumen, sim, transfer):
    info = transfer.HttpSessionInfoGet().TcpSessionInfoGet()
    results = flumen.AbstractRefreshableResultList()
    results.append(info.ResultGet())
    results.append(info.ResultHistoryGet())
    sim.clear_log()
    sim.advance_clock(MS)
    flumen.FM().ResultsRefresh(results)
    assert sim.log_names() == ["TCP.SessionInfo.GetCumulativeSnapshot/Batch",
                               "TCP.SessionInfo.GetCombinedSnapshotHistory/Batch"]
    assert info.ResultGet().RefreshTimestampGet() == sim.clock()


def test_conversions_and_type_texts(flumen, transfer):
    info = transfer.HttpSessionInfoGet().TcpSessionInfoGet()
    with pytest.raises(TypeError, match=r"in method 'TCPResultData_TimestampGet', argument 1 of type "
                                        r"'API::TCPResultData const \*'"):
        flumen._flumen.TCPResultData_TimestampGet(info.ResultGet())
    with pytest.raises(TypeError, match="argument 1"):
        flumen._flumen.TCPSessionInfo_ResultGet(None)
    assert len(flumen.TCPResultDataList(3)) == 3
    with pytest.raises(NotImplementedError):
        flumen.TCPResultDataList(-1)
    assert flumen.TCPResultDataList().empty()
    native = flumen._flumen
    for entry in ("TCPResultHistory_CumulativeGetByTime", "TCPResultHistory_IntervalLatestGet"):
        assert ".. versionadded:: 2.2.0\n" in getattr(native, entry).__doc__
    for entry in ("TCPResultData_RoundTripTimeAverageGet", "TCPResultSnapshot_RxLocalCongestionNotificationCountGet"):
        assert ".. versionadded:: 2.22.0\n" in getattr(native, entry).__doc__
    assert native.TelnetClient_PortGet.__doc__ is None


# Tunnel

class EchoPeer:
    """A loopback TCP peer that echoes what it reads, until the end of the stream or a reset (a
    tunnel that stops resets it); `answer` bytes first when given. With `reset_after`, it resets the
    connection once it has echoed that many bytes."""

    def __init__(self, answer=b"", reset_after=None):
        self.listener = socket.create_server((HOST, 0))
        self.port = self.listener.getsockname()[1]
        self.answer = answer
        self.reset_after = reset_after
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        conn, _ = self.listener.accept()
        with conn:
            try:
                if self.answer:
                    conn.sendall(self.answer)
                echoed = 0
                while self.reset_after is None or echoed < self.reset_after:
                    if not (data := conn.recv(65536)):
                        return
                    conn.sendall(data)
                    echoed += len(data)
            except ConnectionResetError:
                return
            reset(conn)

    def close(self):
        self.listener.close()


@pytest.fixture
def reserve():
    """Reserves ports of the loopback address for the test: each stays bound (with address reuse,
    never listening) until the test ends, so that no other program takes it between its choice and
    a tunnel's start, and a connection to it is refused. Linux lets a listener with address reuse,
    as the tunnel's is, bind beside such a socket."""
    holders = []

    def reserved_port():
        holder = socket.socket()
        holders.append(holder)
        holder.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        holder.bind((HOST, 0))
        return holder.getsockname()[1]

    yield reserved_port
    for holder in holders:
        holder.close()


@pytest.fixture
def local(reserve):
    """The local port of the test's tunnel."""
    return reserve()


def receive_exactly(conn, count):
    chunks, got = [], 0
    while got < count:
        chunk = conn.recv(min(1 << 20, count - got))
        if not chunk:
            break
        chunks.append(chunk)
        got += len(chunk)
    return b"".join(chunks)


def read_to_end(conn):
    """What arrives until the connection ends, and how: "end" or "reset". A connection left open
    times out."""
    chunks = []
    try:
        while chunk := conn.recv(1 << 20):
            chunks.append(chunk)
    except ConnectionResetError:
        return b"".join(chunks), "reset"
    return b"".join(chunks), "end"


def reset(conn):
    """Closes the connection abortively: its peer meets a reset."""
    conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    conn.close()


class ReadingPeer:
    """A loopback TCP peer that reads its one connection to the end, once `go` is set, and then
    closes it; `received` and `ended` ("end" or "reset") tell what it read. Its receive buffer is
    small, so that what it does not read soon holds the sender up."""

    def __init__(self):
        self.listener = socket.create_server((HOST, 0))
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 65536)
        self.port = self.listener.getsockname()[1]
        self.go = threading.Event()
        self.received, self.ended = b"", None
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        conn, _ = self.listener.accept()
        with conn:
            conn.settimeout(60)
            self.go.wait(60)
            self.received, self.ended = read_to_end(conn)

    def join(self):
        self.thread.join(60)
        self.listener.close()


@pytest.fixture
def tunnel(ports):
    made = ports[0].TunnelTcpAdd()
    yield made
    made.Stop()


def started_to(tunnel, peer, local):
    """Starts the tunnel on the local port towards the peer; that port."""
    tunnel.LocalPortSet(local)
    tunnel.RemotePortSet(peer.port)
    tunnel.RemoteAddressSet(HOST)
    tunnel.Start()
    return local


def test_a_tunnel_relays_both_ways_to_a_loopback_peer(flumen, sim, ports, tunnel, local):
    peer = EchoPeer(answer=b"hello")
    tunnel.LocalPortSet(local)
    tunnel.RemotePortSet(peer.port)
    tunnel.RemoteAddressSet(HOST)
    assert "Stopped" in tunnel.DescriptionGet()
    tunnel.Start()
    assert "Started" in tunnel.DescriptionGet()
    payload = bytes(range(256)) * 4096  # 1 MiB
    with socket.create_connection((HOST, local), timeout=20) as conn:
        assert receive_exactly(conn, 5) == b"hello"
        conn.sendall(payload)
        assert receive_exactly(conn, len(payload)) == payload
    tunnel.Stop()
    assert "Stopped" in tunnel.DescriptionGet()
    with pytest.raises(ConnectionRefusedError):
        socket.create_connection((HOST, local), timeout=5)
    peer.close()
    sim.wait_until_logged("TCP.Socket.Destroy")
    assert all(len(node.elements) == 1 for name, node in sim.get_log() if name == "TCP.Socket.Send")
    names = sim.log_names()
    for command in ("TCP.Socket.Create", "TCP.Socket.SetRemotePort", "TCP.Socket.SetRemoteAddress",
                    "TCP.Socket.Open", "TCP.Socket.Send", "TCP.Socket.Receive"):
        assert command in names


def test_a_send_the_server_fails_resets_the_connection_instead_of_leaving_a_gap(flumen, sim, ports, tunnel, local):
    peer = EchoPeer()
    with socket.create_connection((HOST, started_to(tunnel, peer, local)), timeout=10) as conn:
        conn.sendall(b"AAAA")
        assert receive_exactly(conn, 4) == b"AAAA"
        sim.fail_next("TCP.Socket.Send", ["DomainError", "TCPConnectionResetByPeer"], "refused")
        conn.sendall(b"BBBB")
        assert read_to_end(conn) == (b"", "reset")
    sim.wait_until_logged("TCP.Socket.Destroy")
    peer.close()


def test_a_peer_that_resets_mid_stream_resets_the_local_connection(flumen, sim, ports, tunnel, local):
    peer = EchoPeer(reset_after=1_000_000)
    payload = bytes(range(256)) * (3 << 12)  # 3 MiB, more than the peer takes
    push_failures = []
    with socket.create_connection((HOST, started_to(tunnel, peer, local)), timeout=60) as conn:
        def push():
            try:
                conn.sendall(payload)
            except OSError as error:
                push_failures.append(error)

        writer = threading.Thread(target=push)
        writer.start()
        echoed, ended = read_to_end(conn)
        writer.join()
    # Never taken for the end of the stream: the reset reaches whichever of reading and writing
    # meets it first (the other then finds the connection ended).
    assert ended == "reset" or any(isinstance(error, ConnectionResetError) for error in push_failures), \
        (ended, push_failures)
    assert not [error for error in push_failures if isinstance(error, TimeoutError)]
    assert echoed == payload[:len(echoed)]
    sim.wait_until_logged("TCP.Socket.Destroy")
    peer.close()


@pytest.mark.parametrize("end, seen", [(socket.socket.close, "end"), (reset, "reset")], ids=["close", "reset"])
def test_the_local_peer_s_end_reaches_the_remote_peer_as_it_was(flumen, sim, ports, tunnel, local, end, seen):
    peer = ReadingPeer()
    peer.go.set()
    conn = socket.create_connection((HOST, started_to(tunnel, peer, local)), timeout=60)
    conn.sendall(b"AAAA")
    sim.wait_until_logged("TCP.Socket.Send")
    end(conn)
    peer.join()
    assert (peer.received, peer.ended) == (b"AAAA", seen)
    sim.wait_until_logged("TCP.Socket.Destroy")


def test_a_remote_peer_that_pauses_reading_receives_every_byte(flumen, sim, ports, tunnel, local):
    peer = ReadingPeer()
    payload = bytes(range(256)) * (1 << 16)  # 16 MiB
    with socket.create_connection((HOST, started_to(tunnel, peer, local)), timeout=60) as conn:
        conn.setblocking(False)
        unsent = memoryview(payload)
        while unsent:
            try:
                unsent = unsent[conn.send(unsent[:1 << 20]):]
            except BlockingIOError:
                # Held up with more than the tunnel's bound of unanswered sends written: the
                # remote peer has paused all this while; now it reads.
                if len(payload) - len(unsent) > 4 << 20:
                    peer.go.set()
                assert select.select([], [conn], [], 60)[1], f"held up after {len(payload) - len(unsent)} bytes"
        peer.go.set()
        conn.settimeout(60)
        conn.shutdown(socket.SHUT_WR)
        peer.join()
        assert peer.ended == "end"
        assert len(peer.received) == len(payload) and peer.received == payload
        # The remote peer closed after reading: the local peer reads the end of the stream.
        assert read_to_end(conn) == (b"", "end")


def test_the_stand_in_fails_every_receive_and_send_of_a_socket_its_peer_reset(sim):
    peer = EchoPeer(reset_after=1)
    with sim.connect(timeout=5) as conn:
        port = conn.call("Port.Create", lst(s("trunk-1-1"), s("test")))
        made = conn.call("TCP.Socket.Create", lst(port))
        conn.call("TCP.Socket.SetRemotePort", lst(made, i32(peer.port)))
        conn.call("TCP.Socket.SetRemoteAddress", lst(made, s(HOST)))
        conn.call("TCP.Socket.Open", lst(made))
        conn.call("TCP.Socket.Send", lst(made, s(b"x")))  # echoed, then the peer resets
        received = []
        with pytest.raises(RemoteError) as failed:
            while answer := conn.call("TCP.Socket.Receive", lst(made)).elements[0]:
                received.append(answer)
        assert failed.value.type_names[-1] == "TCPConnectionResetByPeer"
        assert b"".join(received) in (b"", b"x")
        for _ in range(3):
            with pytest.raises(RemoteError) as failed:
                conn.call("TCP.Socket.Send", lst(made, s(b"y" * 100_000)))
            assert failed.value.type_names[-1] == "TCPConnectionResetByPeer"
    peer.close()


def test_a_tunnel_refuses_settings_in_order_and_while_running(flumen, ports, tunnel, local):
    with pytest.raises(flumen.ConfigError, match="LocalPort"):
        tunnel.Start()
    with pytest.raises(flumen.ConfigError):
        tunnel.LocalPortSet(65536)
    tunnel.LocalPortSet(local)
    with pytest.raises(flumen.ConfigError, match="RemotePort"):
        tunnel.Start()
    tunnel.RemotePortSet(9)
    with pytest.raises(flumen.ConfigError, match="RemoteAddress"):
        tunnel.Start()
    tunnel.RemoteAddressSet(HOST)
    tunnel.Start()
    for call in (lambda: tunnel.Start(), lambda: tunnel.LocalPortSet(1), lambda: tunnel.RemoteAddressSet("x")):
        with pytest.raises(flumen.InProgressError):
            call()
    with pytest.raises(OverflowError, match="in method 'TCPTunnel_LocalPortSet', argument 2 of type 'int32_t'"):
        tunnel.RemotePortSet(2 ** 31) if False else flumen._flumen.TCPTunnel_LocalPortSet(tunnel, 2 ** 31)
    with pytest.raises(ValueError, match="invalid null reference in method 'TCPTunnel_RemoteAddressSet'"):
        flumen._flumen.TCPTunnel_RemoteAddressSet(tunnel, None)


def test_a_second_tunnel_on_a_taken_port_fails_to_bind(flumen, ports, tunnel, local):
    for made in (tunnel, ports[0].TunnelTcpAdd()):
        made.LocalPortSet(local)
        made.RemotePortSet(9)
        made.RemoteAddressSet(HOST)
    tunnel.Start()
    second = ports[0].TunnelTcpGet()[1]
    with pytest.raises(flumen.ConfigError, match="bind"):
        second.Start()
    assert "Stopped" in second.DescriptionGet()


@pytest.mark.parametrize("address, remote_port", [(HOST, None), ("10.0.0.2", 80)],
                         ids=["nobody listens", "not a loopback address"])
def test_a_connection_the_server_cannot_make_is_reset_and_the_tunnel_goes_on(flumen, sim, ports, tunnel, local,
                                                                             reserve, address, remote_port):
    tunnel.LocalPortSet(local)
    tunnel.RemotePortSet(remote_port or reserve())
    tunnel.RemoteAddressSet(address)
    tunnel.Start()
    for _ in range(2):
        sim.clear_log()
        try:
            with socket.create_connection((HOST, local), timeout=20) as conn:
                ending = read_to_end(conn)
        except ConnectionResetError:
            # The reset may come before connecting is done with.
            ending = (b"", "reset")
        assert ending == (b"", "reset")
        sim.wait_until_logged("TCP.Socket.Destroy")
    assert "Started" in tunnel.DescriptionGet()


def test_tunnel_lists_and_removal(flumen, ports):
    port = ports[0]
    listed = port.TunnelTcpGet()
    assert len(listed) == 0 and listed.empty() and not listed
    with pytest.raises(IndexError, match="index out of range"):
        listed[0]
    first = port.TunnelTcpAdd()
    port.TunnelTcpAdd()
    assert len(port.TunnelTcpGet()) == 2
    port.TunnelTcpRemove(first)
    with pytest.raises(ReferenceError):
        first.Stop()
    assert len(flumen.TCPTunnelList(2)) == 2


# Telnet

def test_telnet_reaches_a_port_of_the_server_and_echoes(flumen, sim, ports):
    telnet = ports[0].ProtocolTelnetClientAdd()
    assert telnet.RemotePortGet() == 23
    assert telnet.LocalPortGet() >= 49152
    with pytest.raises(flumen.ConfigError):
        telnet.RemoteAddressSet("fe80::1")
    with pytest.raises(flumen.ConfigError):
        telnet.RemotePortSet(0)
    telnet.RemoteAddressSet("10.0.0.2")
    telnet.Open()
    assert telnet.ConnectionStateGet() == flumen.TCPConnectionState_ESTABLISHED
    assert "login:" in telnet.Receive()
    telnet.Send("admin\r\n")
    assert telnet.Receive() == "admin\r\n"
    # The stand-in's log keeps whom the text went to, not the text.
    sends = [node for name, node in sim.get_log() if name == "Telnet.Client.Send"]
    assert sends and all(len(node.elements) == 1 for node in sends)
    assert telnet.Receive() == ""
    telnet.Refresh()
    assert "TxBytes" in telnet.DescriptionGet()
    telnet.Close()
    assert telnet.ConnectionStateGet() == flumen.TCPConnectionState_TIME_WAIT
    assert telnet.PortGet() is not None

    other = ports[0].ProtocolTelnetClientAdd()
    other.RemoteAddressSet("10.0.0.9")
    with pytest.raises(flumen.InitializationError):
        other.Open()
    assert len(ports[0].ProtocolTelnetClientGet()) == 2
    ports[0].ProtocolTelnetClientRemove(other)
    with pytest.raises(ReferenceError):
        other.Open()


def test_telnet_needs_a_layer_3_and_leaves_no_server_object_behind(flumen, sim, fm):
    port = fm.ServerAdd(HOST, sim.port).PortCreate("trunk-1-3")
    sim.clear_log()
    with pytest.raises(flumen.ConfigError):
        port.ProtocolTelnetClientAdd()
    assert sim.wait_until_logged("Telnet.Client.Destroy") == ["Telnet.Client.Create", "Telnet.Client.Destroy"]
    assert len(port.ProtocolTelnetClientGet()) == 0


def test_telnet_entries_check_their_arguments_and_lists_copy_the_port_s(flumen, ports):
    telnet = ports[0].ProtocolTelnetClientAdd()
    native = flumen._flumen
    with pytest.raises(ValueError, match="invalid null reference in method 'TelnetClient_Send', argument 2 of type "
                                         "'std::string const &'"):
        native.TelnetClient_Send(telnet, None)
    # A str with no UTF-8 form (lone surrogates) is no text either.
    with pytest.raises(TypeError, match="^in method 'TelnetClient_Send', argument 2 of type 'std::string const &'$"):
        native.TelnetClient_Send(telnet, "caf\udcff")
    with pytest.raises(TypeError, match="in method 'TelnetClient_RemoteAddressSet', argument 2 of type "
                                        "'std::string const &'"):
        native.TelnetClient_RemoteAddressSet(telnet, b"10.0.0.2")
    with pytest.raises(TypeError, match=r"in method 'TelnetClient_Receive', argument 1 of type "
                                        r"'API::TelnetClient const \*'"):
        native.TelnetClient_Receive(ports[0])
    with pytest.raises(TypeError, match="argument 1"):
        native.TelnetClient_Open(None)
    assert telnet.PortGet().InterfaceNameGet() == ports[0].InterfaceNameGet()
    listed = ports[0].ProtocolTelnetClientGet()
    assert len(listed) == 1 and listed.size() == 1 and not listed.empty()
    del listed[0]
    assert len(ports[0].ProtocolTelnetClientGet()) == 1
    assert "TxBytes: 0" in telnet.DescriptionGet()
