"""Frame tags, field modifiers, size modifiers and stream timing from Python,
end to end against flumen-simserver on a frozen clock: what each entry sends
and keeps, the stand-in's counts per frame size and its bursts, argument
errors, the replacement of modifiers and proxies of objects that died."""
import pytest

from simserver import shared_simserver, _module_simserver, sim  # noqa: F401  (fixtures)
from wire import i32, lst, s as text_node

HOST = "127.0.0.1"
MS = 10 ** 6
UNICAST = "02 00 00 00 00 02 02 00 00 00 00 01 88 b5"


@pytest.fixture
def port(fm, sim):
    return fm.ServerAdd(HOST, sim.port).PortCreate("trunk-1-1")


@pytest.fixture
def stream(port):
    stream = port.TxStreamAdd()
    stream.NumberOfFramesSet(10)
    stream.InterFrameGapSet(MS)
    return stream


@pytest.fixture
def frame(stream):
    frame = stream.FrameAdd()
    frame.BytesSet(UNICAST)
    return frame


def remote_id_of(sim, command):
    """The id that the last `command` of the log was sent to."""
    return [node for name, node in sim.get_log() if name == command][-1].elements[0]


def sent_names(sim, prefix):
    return [name for name in sim.log_names() if name.startswith(prefix)]


# Tags

def test_a_transmit_tag_starts_off_keeps_its_format_and_reads_the_server(flumen, sim, frame):
    sim.clear_log()
    tag = frame.FrameTagTimeGet()
    assert sent_names(sim, "Frame.") == ["Frame.EnableTag"]
    assert tag.this == frame.FrameTagTimeGet().this and not tag.IsEnabled()
    tag.Enable(True)
    assert tag.IsEnabled() and tag.TypeGet() == flumen.FrameTagType_TimeStamp
    form = tag.FormatGet()
    assert form.FormatStringGet() == "TimeStamp-10Nanoseconds"
    assert form.TimeStampFormatGet() == flumen.TimeStampFormat_TenNanoseconds
    tag.PositionSet(4294967295)
    assert tag.PositionGet() == 4294967295
    tag.PositionAutomaticSet()
    assert tag.PositionGet() == 10
    # The kept format survives every change of the tag.
    assert tag.FormatGet().this == form.this
    metrics = frame.FrameTagSequenceGet().MetricsGet()
    assert (metrics.LengthGet(), metrics.AlignmentGet()) == (6, 1)
    assert metrics.FrameTagGet().TypeGet() == flumen.FrameTagType_SequenceNumber
    with pytest.raises(flumen.TechnicalError, match="FlumenPacketTagFormat::SequenceNumberFormat"):
        form.SequenceNumberFormatGet()


@pytest.mark.parametrize("call, args, error", [
    ("FrameTagTx_Enable", (1,), "argument 2 of type 'bool'"),
    ("FrameTag_PositionSet", (-1,), "argument 2 of type 'API::FrameTag::frame_position_type'"),
    ("FrameTagTx_PositionSet", (2 ** 32,), "argument 2 of type 'API::FrameTag::frame_position_type'"),
    ("FrameTagTx_PositionSet", ("1",), "argument 2 of type 'API::FrameTag::frame_position_type'"),
])
def test_tag_arguments_are_checked_before_anything_is_sent(flumen, sim, frame, call, args, error):
    tag = frame.FrameTagTimeGet()
    sim.clear_log()
    with pytest.raises((TypeError, OverflowError), match=error):
        getattr(flumen._flumen, call)(tag, *args)
    assert sim.log_names() == []


def test_a_reported_format_of_no_known_type_reads_as_the_first_time_stamp_format(flumen, sim, frame):
    tag = frame.FrameTagSequenceGet()
    frame_id = remote_id_of(sim, "Frame.EnableTag")
    sim.control("Sim.SetReportedTagFormat", lst(frame_id, i32(1), i32(7), i32(1)))
    assert tag.FormatStringGet() == "TimeStamp-Microseconds"
    tag.FormatDestroy()
    sim.control("Sim.SetReportedTagFormat", lst(frame_id, i32(1), i32(1), i32(5)))
    with pytest.raises(Exception, match="packet::TagFormat::SequenceNumberFormat: 5"):
        tag.FormatStringGet()


def calls(receiver):
    made = receiver.CallsGet().splitlines()
    receiver.CallsClear()
    return made


def test_the_receive_tag_through_a_test_receiver(apitest):
    receiver = apitest.TestTaggedRx.Make(1)
    try:
        tag = receiver.FrameTagGet()
        assert calls(receiver) == ["SetFilter"]  # the receiver's own set-up, not the tag's
        form, metrics = tag.FormatGet(), tag.MetricsGet()
        assert form.FormatStringGet() == "SequenceNumber-0"
        # The receiver's own format object: nothing is sent, nothing dropped.
        tag.FormatSet(form)
        assert calls(receiver) == ["GetTagFormat", "GetTagMetrics"]
        # A text is parsed by the type of the current format and sent every time.
        tag.FormatSetFromString("sequencenumber-0_CRC")
        for dropped in (form.FormatStringGet, metrics.LengthGet):
            with pytest.raises(ReferenceError):
                dropped()
        with pytest.raises(apitest.ConfigError, match="SequenceNumberFormat: TimeStamp-10Nanoseconds"):
            tag.FormatSetFromString("TimeStamp-10Nanoseconds")
        assert calls(receiver) == ["SetTagFormat 1 1", "GetTagFormat"]
        metrics = tag.MetricsGet()
        tag.PositionSet(4294967295)
        assert tag.PositionGet() == 4294967295
        assert metrics.LengthGet() == 4  # a position keeps the metrics
        receiver.FrameTagDefaultSet()
        assert calls(receiver)[-3:] == ["SetDefaultTagFormat", "SetDefaultTagMetrics", "SetDefaultTagPosition"]
        with pytest.raises(ValueError):
            tag.FormatSet(None)
        with pytest.raises(OverflowError, match="argument 2 of type .API::FrameTag::frame_position_type."):
            tag.PositionSet(-1)
    finally:
        receiver.Destroy()


# Field modifiers

def test_a_field_modifier_reads_back_what_the_server_keeps(flumen, sim, frame):
    sim.clear_log()
    modifier = frame.ModifierFieldIncrementalAdd()
    assert len(sent_names(sim, "FrameModifier.")) == 7
    assert (modifier.OffsetGet(), modifier.LengthGet(), modifier.InitialValueGet(), modifier.MinimumGet(),
            modifier.MaximumGet(), modifier.StepGet()) == (59, 1, 0, 0, 255, 1)
    # The server keeps the range ordered: the read-back shows the values it moved.
    modifier.MinimumSet(300)
    assert (modifier.InitialValueGet(), modifier.MinimumGet(), modifier.MaximumGet()) == (300, 300, 300)
    with pytest.raises(flumen.ConfigError):
        modifier.LengthSet(9)
    assert modifier.LengthGet() == 1
    with pytest.raises(RuntimeError, match="UnsupportedConfig"):
        frame.ModifierFieldRandomAdd()
    assert [m.this for m in frame.ModifierFieldIncrementalGet()] == [modifier.this]
    assert list(frame.ModifierFieldRandomGet()) == []
    with pytest.raises(OverflowError, match="argument 2 of type 'std::int32_t'"):
        modifier.OffsetSet(2 ** 31)
    with pytest.raises(TypeError, match="argument 2 of type 'std::int64_t'"):
        modifier.InitialValueSet(1.5)
    frame.ModifierFieldIncrementalDestroy(modifier)
    with pytest.raises(ReferenceError):
        modifier.OffsetGet()
    random = frame.ModifierFieldRandomAdd()
    assert (random.MinimumGet(), random.MaximumGet()) == (0, 255)


def test_a_destroy_empties_the_frames_slot_whatever_modifier_it_is_given(flumen, stream, frame):
    other = stream.FrameAdd()
    mine, theirs = frame.ModifierFieldRandomAdd(), other.ModifierFieldIncrementalAdd()
    growing, other_size = frame.ModifierSizeGrowingSet(), other.ModifierSizeRandomSet()
    mine_listed = frame.ModifierFieldRandomGet()[0]
    frame.ModifierFieldIncrementalDestroy(theirs)
    frame.ModifierSizeRandomDestroy(other_size)
    assert list(frame.ModifierFieldRandomGet()) == [] and frame.ModifierSizeGet() is None
    # Every Python object of the destroyed modifiers is dead; the other frame's live on.
    for dead in (mine, mine_listed, growing):
        with pytest.raises(ReferenceError):
            dead.DescriptionGet()
    assert [m.this for m in other.ModifierFieldIncrementalGet()] == [theirs.this]
    assert other.ModifierSizeRandomGet().this == other_size.this
    # On empty slots nothing happens.
    frame.ModifierFieldIncrementalDestroy(theirs)
    frame.ModifierSizeRandomDestroy(other_size)
    assert theirs.OffsetGet() == other.ModifierFieldIncrementalGet()[0].OffsetGet()
    with pytest.raises(ValueError):
        frame.ModifierSizeGrowingDestroy(None)


# Size modifiers and their counts

def test_growing_sizes_are_counted_per_length(flumen, sim, stream, frame):
    modifier = frame.ModifierSizeGrowingSet()
    modifier.MaximumSet(62)
    modifier.IterationSet(2)
    stream.Start()
    sim.advance_clock(9 * MS)
    result = modifier.ResultGet()
    result.Refresh()
    # Sizes 60, 60, 61, 61, 62, 62, 60, 60, 61, 61.
    assert [result.PacketCountGet(size) for size in (59, 60, 61, 62)] == [0, 4, 4, 2]
    assert result.PacketCountGet() == 10
    assert result.ByteCountGet() == 4 * 60 + 4 * 61 + 2 * 62
    assert (result.FramesizeMinimumGet(), result.FramesizeMaximumGet()) == (60, 62)
    assert result.IntervalDurationGet() == 10 ** 9
    assert result.PacketCountBelowMinimumGet() == result.PacketCountAboveMaximumGet() == 0
    with pytest.raises(NotImplementedError, match=r"PacketCountGet\(int32_t\) const"):
        result.PacketCountGet(1, 2)
    frame.ResultClear()
    assert result.RefreshTimestampGet() == 0
    with pytest.raises(flumen.DomainError):
        result.PacketCountGet()


def test_the_interval_duration_comes_from_the_history_when_the_server_leaves_it_out(sim, stream, frame):
    modifier = frame.ModifierSizeRandomSet()
    sim.control("Sim.OmitSizeResultInterval", lst(remote_id_of(sim, "Frame.SetRandomSizeModifier"), i32(1)))
    history = frame.ResultHistoryGet()
    history.SamplingIntervalDurationSet(5 * MS)
    assert modifier.ResultGet().IntervalDurationGet() == 5 * MS


@pytest.mark.parametrize("above_largest, error", [(-1, "Frame too small: 59"), (0, None), (1, "exceeds MDL of")])
def test_frame_sizes_are_bounded_by_60_and_the_ports_largest_frame(flumen, port, frame, above_largest, error):
    largest = port.MDLMaximumGet()
    modifier = frame.ModifierSizeRandomSet()
    if error is None:
        modifier.MaximumSet(largest)
        assert modifier.MaximumGet() == largest
        return
    with pytest.raises(flumen.ConfigError, match=error):
        if above_largest < 0:
            modifier.MinimumSet(59)
        else:
            modifier.MaximumSet(largest + 1)
    assert (modifier.MinimumGet(), modifier.MaximumGet()) == (60, 1514)


# Stream modifiers

def test_stream_size_modifiers_configure_every_frame_and_keep_only_what_all_took(flumen, stream, frame):
    other = stream.FrameAdd()
    other.ModifierSizeRandomSet()
    modifier = stream.GrowingSizeModifierAdd()
    for each in (frame, other):
        growing = each.ModifierSizeGrowingGet()
        assert (growing.MinimumGet(), growing.MaximumGet(), growing.StepGet(), growing.IterationGet()) == (
            60, 1514, 1, 1)
    with pytest.raises(flumen.ConfigError, match="Frame too small: 59"):
        modifier.MinimumSet(59)
    with pytest.raises(flumen.ConfigError):
        modifier.StepSet(2 ** 31)
    assert (modifier.MinimumGet(), modifier.StepGet()) == (60, 1)
    modifier.MinimumSet(100)
    assert [f.ModifierSizeGrowingGet().MinimumGet() for f in (frame, other)] == [100, 100]
    late = stream.FrameAdd()
    assert late.ModifierSizeGet() is None
    modifier.ReCommitValues(late)
    assert late.ModifierSizeGrowingGet().MinimumGet() == 100
    assert stream.ModifierFrameGet().__class__.__name__ == "AbstractModifier"
    stream.RandomSizeModifierAdd()
    with pytest.raises(ReferenceError):
        modifier.MinimumGet()
    stream.ModifierFrameDestroy()
    assert stream.ModifierFrameGet() is None
    assert frame.ModifierSizeRandomGet() is not None


def test_bursts_show_in_the_counts(flumen, sim, stream, frame):
    with pytest.raises(RuntimeError, match="value not set"):
        stream.ModifierTimingGet()
    bursts = stream.MultipleBurstModifierAdd()
    assert (bursts.InterBurstGapGet(), bursts.BurstSizeGet()) == (10 ** 9, 100)
    bursts.BurstSizeSet(3)
    bursts.InterBurstGapSet(10 * MS)
    assert stream.ModifierTimingGet().__class__.__name__ == "AbstractModifier"
    assert "BurstSize" in stream.ModifierTimingGet().DescriptionGet()
    stream.Start()
    result = stream.ResultGet()
    # Frames at 0, 1, 2 ms; 12, 13, 14 ms; 24, 25, 26 ms; 36 ms.
    for advance, expected in ((2 * MS, 3), (9 * MS, 3), (MS, 4), (30 * MS, 10)):
        sim.advance_clock(advance)
        result.Refresh()
        assert result.PacketCountGet() == expected
    normal = stream.NormalDistributionTimingModifierAdd()
    assert normal.VarianceGet() == 10 ** 7
    with pytest.raises(ReferenceError):
        bursts.BurstSizeGet()
    stream.ModifierTimingDestroy()
    with pytest.raises(RuntimeError):
        stream.ModifierTimingGet()


def test_normally_spread_gaps_keep_every_frame_near_its_place(flumen, sim, stream, frame):
    stream.NormalDistributionTimingModifierAdd().VarianceSet(10 ** 10)
    stream.Start()
    result = stream.ResultGet()
    # Frame k goes out within half a gap of k ms: by k ms + 0.5 ms all up to k went out.
    for k in (0, 3, 9):
        sim.advance_clock(MS // 2 if k == 0 else 3 * MS if k == 3 else 6 * MS)
        result.Refresh()
        assert result.PacketCountGet() == k + 1
