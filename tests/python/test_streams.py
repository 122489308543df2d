"""Transmit streams and their frames from Python, end to end against
flumen-simserver on a frozen clock: exact counts, bytes, times and sizes; the
runtime status; starting and stopping by stream and by port; what the other
ports receive; refusals; type texts; lists; objects that died."""
import pytest

from simserver import shared_simserver, _module_simserver, sim  # noqa: F401  (fixtures)
from wire import i32, lst

HOST = "127.0.0.1"
MS = 10 ** 6

# Destination 02:00:00:00:00:02, source 02:00:00:00:00:01, a local EtherType.
UNICAST = "02 00 00 00 00 02 02 00 00 00 00 01 88 b5"
BROADCAST = "ff ff ff ff ff ff 02 00 00 00 00 01 88 b5"


@pytest.fixture
def ports(fm, sim):
    server = fm.ServerAdd(HOST, sim.port)
    return server.PortCreate("trunk-1-1"), server.PortCreate("trunk-1-2")


def hex_of(size, head=UNICAST):
    """A frame text of `size` bytes starting with `head`."""
    head_bytes = head.split()
    return " ".join(head_bytes + ["00"] * (size - len(head_bytes)))


def stream_of(port, *texts, frames=5, gap=MS, wait=0):
    stream = port.TxStreamAdd()
    for text in texts:
        stream.FrameAdd().BytesSet(text)
    stream.NumberOfFramesSet(frames)
    stream.InterFrameGapSet(gap)
    stream.InitialTimeToWaitSet(wait)
    return stream


def counts(stream):
    result = stream.ResultGet()
    result.Refresh()
    return result.PacketCountGet(), result.ByteCountGet()


def received(port):
    """(unicast packets, unicast bytes, broadcast packets, broadcast bytes) of the port."""
    result = port.ResultGet()
    result.Refresh()
    unicast, broadcast = result.RxUnicastGet(), result.RxBroadcastGet()
    return (unicast.PacketCountGet(), unicast.ByteCountGet(), broadcast.PacketCountGet(),
            broadcast.ByteCountGet())


def status(stream):
    status = stream.StatusGet()
    status.Refresh()
    return status.StatusGet()


def test_two_frames_of_different_sizes_give_exact_counts_bytes_times_and_sizes(flumen, sim, ports):
    a, b = ports
    # The short frame goes out padded to 60 bytes; frames alternate 60, 100, 60, ...
    stream = stream_of(a, UNICAST, hex_of(100, BROADCAST), frames=5, gap=MS, wait=2 * MS)
    start = sim.clock()
    stream.Start()
    result = stream.ResultGet()
    assert (result.PacketCountGet(), result.ByteCountGet()) == (0, 0)
    with pytest.raises(flumen.DomainError, match="TimestampFirst"):
        result.TimestampFirstGet()

    sim.advance_clock(3 * MS)
    assert counts(stream) == (2, 160)
    assert (result.TimestampFirstGet(), result.TimestampLastGet()) == (start + 2 * MS, start + 3 * MS)
    assert (result.FramesizeMinimumGet(), result.FramesizeMaximumGet()) == (60, 100)
    assert result.TimestampGet() == result.RefreshTimestampGet() == start + 3 * MS
    assert result.IntervalDurationGet() == 10 ** 9

    sim.advance_clock(10 * MS)
    assert counts(stream) == (5, 3 * 60 + 2 * 100)
    assert result.TimestampLastGet() == start + 6 * MS
    # Port B receives every frame, unicast and broadcast by destination; port A none.
    assert received(b) == (3, 180, 2, 200)
    assert received(a) == (0, 0, 0, 0)


def test_status_is_active_until_the_last_frame_went_out(flumen, sim, ports):
    stream = stream_of(ports[0], UNICAST, frames=3, gap=10 * MS)
    assert status(stream) == flumen.StreamRuntimeStatus_transmit_status_INACTIVE
    stream.Start()
    assert status(stream) == flumen.StreamRuntimeStatus_transmit_status_ACTIVE
    sim.advance_clock(20 * MS - 1)
    assert status(stream) == flumen.StreamRuntimeStatus_transmit_status_ACTIVE
    sim.advance_clock(1)
    assert status(stream) == flumen.StreamRuntimeStatus_transmit_status_INACTIVE
    described = stream.StatusGet().DescriptionGet()
    for text in ("ErrorSource", "ErrorStatus", "Refresh timestamp", "Status", "Inactive"):
        assert text in described


def test_a_stopped_stream_sends_no_more_and_a_start_begins_anew(flumen, sim, ports):
    a, b = ports
    stream = stream_of(a, UNICAST, frames=10, gap=MS)
    stream.Start()
    sim.advance_clock(MS)
    stream.Stop()
    sim.advance_clock(100 * MS)
    assert counts(stream) == (2, 120)
    assert status(stream) == flumen.StreamRuntimeStatus_transmit_status_INACTIVE
    stream.Start()
    sim.advance_clock(100 * MS)
    assert counts(stream) == (12, 720)
    assert received(b)[0] == 12


def test_port_start_and_stop_start_and_stop_the_ports_streams(flumen, fm, sim, ports):
    a, b = ports
    first, second = stream_of(a, UNICAST, frames=4), stream_of(a, UNICAST, frames=4)
    a.Start()
    assert [status(s) for s in (first, second)] == [flumen.StreamRuntimeStatus_transmit_status_ACTIVE] * 2
    sim.advance_clock(MS)
    a.Stop()
    sim.advance_clock(10 * MS)
    assert counts(first) == counts(second) == (2, 120)

    listed = flumen.FlumenPortList()
    listed.append(a)
    fm.PortsStart(listed)
    sim.advance_clock(10 * MS)
    assert counts(first)[0] == 6
    assert received(b)[0] == 12


def test_changes_while_sending_apply_from_that_moment(sim, ports):
    a, b = ports
    stream = stream_of(a, UNICAST, frames=10, gap=10 * MS)
    stream.Start()
    sim.advance_clock(10 * MS)  # frames at 0 and 10 ms
    stream.InterFrameGapSet(MS)  # the next one 1 ms after the last
    sim.advance_clock(2 * MS)
    assert counts(stream)[0] == 4
    stream.FrameGet()[0].BytesSet(hex_of(200))
    stream.NumberOfFramesSet(6)
    sim.advance_clock(100 * MS)
    assert counts(stream) == (6, 4 * 60 + 2 * 200)
    assert stream.ResultGet().FramesizeMaximumGet() == 200


def test_what_was_delivered_stays_counted_after_the_sender_died(sim, ports):
    a, b = ports
    stream = stream_of(a, UNICAST, frames=100, gap=MS)
    stream.Start()
    sim.advance_clock(4 * MS)
    a.TxStreamRemove(stream)
    a.MDLGet()  # the destroy goes unanswered: one call on the same connection follows it
    sim.advance_clock(100 * MS)
    assert received(b)[:2] == (5, 300)


def test_clearing_the_results_counts_anew(flumen, sim, ports):
    stream = stream_of(ports[0], UNICAST, frames=10, gap=MS)
    result = stream.ResultGet()
    stream.Start()
    sim.advance_clock(2 * MS)
    stream.ResultClear()
    assert result.RefreshTimestampGet() == 0
    with pytest.raises(flumen.DomainError, match="The counter PacketCount is unavailable"):
        result.PacketCountGet()
    sim.advance_clock(2 * MS)
    assert counts(stream) == (2, 120)


def test_refusals_leave_the_getters_as_they_were(flumen, sim, ports):
    port = ports[0]
    stream = port.TxStreamAdd()
    assert (stream.NumberOfFramesGet(), stream.InterFrameGapGet(), stream.InitialTimeToWaitGet()) == (100, 10 ** 7, 0)
    for setter, getter in ((stream.NumberOfFramesSet, stream.NumberOfFramesGet),
                           (stream.InterFrameGapSet, stream.InterFrameGapGet),
                           (stream.InitialTimeToWaitSet, stream.InitialTimeToWaitGet)):
        before = getter()
        with pytest.raises(flumen.ConfigError):
            setter(-1)
        assert getter() == before
        setter(500)
        assert getter() == 500

    frame = stream.FrameAdd()
    assert frame.BytesGet() == "00" * 60
    assert [frame.L3AutoChecksumGet(), frame.L3AutoLengthGet(), frame.L4AutoChecksumGet(),
            frame.L4AutoLengthGet()] == [True] * 4
    frame.BytesSet(UNICAST)
    with pytest.raises(flumen.ConfigError, match="FrameSizeExceedsMDL|exceeds"):
        frame.BytesSet("00" * (port.MDLGet() + 1))
    with pytest.raises(flumen.ConfigError, match="not an even number: abc"):
        frame.BytesSet("abc")
    assert frame.BytesGet() == UNICAST.replace(" ", "")
    frame.L4AutoLengthEnable(False)
    assert frame.IsL4AutoLengthEnabled() is False


def test_type_texts_of_arguments(flumen, ports):
    stream = ports[0].TxStreamAdd()
    frame = stream.FrameAdd()
    with pytest.raises(TypeError, match=r"in method 'Stream_NumberOfFramesSet', argument 2 of type 'int64'"):
        stream.NumberOfFramesSet("many")
    with pytest.raises(TypeError, match=r"in method 'Frame_L3AutoChecksumEnable', argument 2 of type 'bool'"):
        frame.L3AutoChecksumEnable(1)
    with pytest.raises(ValueError, match="invalid null reference"):
        stream.FrameDestroy(None)

    assert flumen.ConvertRuntimeTransmitErrorSource(3) == "TxUser"
    assert flumen.ConvertRuntimeTransmitStatus(-1) == "UnknownTransmitStatus"
    source_type = "API::StreamRuntimeStatus::transmit_error_source"
    with pytest.raises(OverflowError, match=f"argument 1 of type '{source_type}'"):
        flumen.ConvertRuntimeTransmitErrorSource(2 ** 40)
    with pytest.raises(TypeError, match=f"argument 1 of type '{source_type}'"):
        flumen.ConvertRuntimeTransmitErrorSource("3")
    with pytest.raises(RuntimeError, match=r"transmit_status: 2"):
        flumen.ConvertRuntimeTransmitStatus(2)


def test_the_server_sets_the_error_status_and_source(flumen, sim, ports):
    stream = ports[0].TxStreamAdd()
    sim.clear_log()
    stream.Start()
    (name, arguments), = sim.get_log()
    sim.control("Sim.SetStreamError", lst(arguments.elements[0], i32(1), i32(2)))
    status = stream.StatusGet()
    assert status.ErrorStatusGet() == flumen.StreamRuntimeStatus_transmit_error_status_OUT_OF_RESOURCES
    assert status.ErrorSourceGet() == flumen.StreamRuntimeStatus_transmit_error_source_SCHEDULING_CONFLICT


def test_results_of_many_streams_refresh_in_one_request_per_class(flumen, fm, sim, ports):
    streams = [stream_of(ports[0], UNICAST, frames=n + 1) for n in range(3)]
    results = flumen.AbstractRefreshableResultList()
    for stream in streams:
        results.append(stream.ResultGet())
        results.append(stream.StatusGet())
    ports[0].Start()
    sim.advance_clock(100 * MS)
    sim.clear_log()
    fm.ResultsRefresh(results)
    assert sorted(sim.log_names()) == ["Stream.GetCounters/Batch", "Stream.GetRuntimeStatus/Batch"]
    assert [s.ResultGet().PacketCountGet() for s in streams] == [1, 2, 3]


def test_lists_are_copies(flumen, ports):
    port = ports[0]
    streams = [port.TxStreamAdd(), port.TxStreamAdd()]
    listed = port.TxStreamGet()
    assert isinstance(listed, flumen.StreamList) and len(listed) == 2
    del listed[0]
    assert len(port.TxStreamGet()) == 2
    frames = [streams[0].FrameAdd() for _ in range(3)]
    got = streams[0].FrameGet()
    assert isinstance(got, flumen.FrameList)
    assert [f.this for f in got] == [f.this for f in frames]
    got[0:2] = []
    assert len(streams[0].FrameGet()) == 3
    # A frame of another stream is left alone.
    streams[1].FrameDestroy(frames[0])
    assert len(streams[0].FrameGet()) == 3


def test_removed_frames_streams_and_results_raise_reference_error(fm, sim, ports):
    port = ports[0]
    stream = port.TxStreamAdd()
    frames = [stream.FrameAdd() for _ in range(2)]
    result, status = stream.ResultGet(), stream.StatusGet()
    stream.FrameDestroy(frames[0])
    with pytest.raises(ReferenceError, match="Frame"):
        frames[0].BytesGet()
    listed = port.TxStreamGet()
    port.MDLGet()  # the first destroy has reached the server before the log is cleared
    sim.clear_log()
    port.TxStreamRemove(stream)
    port.MDLGet()  # the destroys go unanswered: one call on the same connection follows them
    assert sim.log_names() == ["Frame.Destroy", "Stream.Destroy", "Port.GetMDL"]
    for stale in (stream, frames[1], result, status):
        with pytest.raises(ReferenceError):
            stale.DescriptionGet()
    with pytest.raises(ReferenceError):
        listed[0]
