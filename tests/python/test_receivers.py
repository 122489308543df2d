"""The receivers of a port from Python, end to end against flumen-simserver on
a frozen clock: basic triggers, size distributions and out-of-sequence
analysers counting what the other ports send, their filters (one picking one
of two streams, a refused one), the impairments of a receiving port, batched
and sampled results, and objects that died."""
import pytest

from simserver import shared_simserver, _module_simserver, sim  # noqa: F401  (fixtures)
from test_streams import BROADCAST, HOST, MS, UNICAST, hex_of, stream_of
from wire import RemoteError, i64, lst, s as text_node

INTERVAL = 10 * MS
# The sender of UNICAST and BROADCAST.
SOURCE = "02:00:00:00:00:01"


@pytest.fixture
def server(fm, sim):
    return fm.ServerAdd(HOST, sim.port)


@pytest.fixture
def sender(server):
    return server.PortCreate("trunk-1-1")


@pytest.fixture
def receiver(server):
    return server.PortCreate("trunk-1-2")


def port_id(sim, port):
    """The port's id as the server knows it, read from the log of a harmless call."""
    sim.clear_log()
    port.MDLGet()
    return [arguments for name, arguments in sim.get_log() if name == "Port.GetMDL"][0].elements[0]


def impair(sim, port, kind, every):
    sim.control("Sim.SetImpairment", lst(port_id(sim, port), text_node(kind), i64(every)))


def sequenced_stream(port, frames, size=100):
    """A stream of one unicast frame of `size` bytes with its sequence-number tag enabled."""
    stream = stream_of(port, hex_of(size), frames=frames, gap=MS)
    stream.FrameGet()[0].FrameTagSequenceGet().Enable(True)
    return stream


def refresh_all(flumen, results):
    listed = flumen.AbstractRefreshableResultList()
    for result in results:
        listed.append(result)
    flumen.FM().ResultsRefresh(listed)


def test_a_new_receiver_sets_the_empty_filter_and_counts_from_its_creation(flumen, sim, sender, receiver):
    early = stream_of(sender, hex_of(100), frames=3)
    early.Start()
    sim.advance_clock(10 * MS)
    sim.clear_log()
    trigger = receiver.RxTriggerBasicAdd()
    assert sim.log_names() == ["Trigger.CreateBasic", "Trigger.SetFilter", "Trigger.ClearCounters"]
    assert trigger.FilterGet() == "" and flumen.Rx.FilterGet(trigger) == ""
    sizes = receiver.RxTriggerSizeDistributionAdd()
    analyser = receiver.RxOutOfSequenceBasicAdd()
    assert sim.log_names()[3:] == ["SizeDistribution.Create", "SizeDistribution.SetFilter", "OutOfSequence.Create",
                                   "OutOfSequence.SetFilter", "OutOfSequence.ClearCounters"]
    assert isinstance(trigger, flumen.Trigger) and isinstance(sizes, flumen.Trigger)
    assert isinstance(analyser, flumen.TaggedRx) and not isinstance(analyser, flumen.Trigger)
    assert [t.this for t in receiver.RxTriggerBasicGet()] == [trigger.this]
    assert len(receiver.RxTriggerSizeDistributionGet()) == len(receiver.RxOutOfSequenceBasicGet()) == 1

    stream_of(sender, hex_of(100), frames=4).Start()
    sim.advance_clock(10 * MS)
    # What arrived before the receivers existed stays with the port alone.
    refresh_all(flumen, [trigger.ResultGet(), sizes.ResultGet(), analyser.ResultGet(), receiver.ResultGet()])
    assert trigger.ResultGet().PacketCountGet() == 4
    assert sizes.ResultGet().PacketCountGet() == sizes.ResultGet().PacketCountGet(100) == 4
    assert analyser.ResultGet().PacketCountGet() == 4
    assert receiver.ResultGet().RxAllGet().PacketCountGet() == 7


def test_a_filter_picks_one_of_two_streams_and_a_refused_one_changes_nothing(flumen, sim, sender, receiver):
    trigger = receiver.RxTriggerBasicAdd()
    everything = receiver.RxTriggerBasicAdd()
    broadcasts = receiver.RxTriggerSizeDistributionAdd()
    trigger.FilterSet(f"ether src {SOURCE} && ether dst 02:00:00:00:00:02")
    broadcasts.FilterSet("broadcast")
    stream_of(sender, hex_of(100), frames=5).Start()
    stream_of(sender, hex_of(200, BROADCAST), frames=3).Start()
    sim.advance_clock(10 * MS)
    refresh_all(flumen, [trigger.ResultGet(), everything.ResultGet(), broadcasts.ResultGet()])
    assert (trigger.ResultGet().PacketCountGet(), trigger.ResultGet().ByteCountGet()) == (5, 500)
    assert everything.ResultGet().PacketCountGet() == 8
    assert broadcasts.ResultGet().PacketCountGet(200) == 3 and broadcasts.ResultGet().PacketCountGet(100) == 0

    for text in ["ether src nowhere", "ip src 10.0.0.1", "ether src 02:00:00:00:00:01 &&"]:
        with pytest.raises(flumen.ConfigError):
            trigger.FilterSet(text)
    assert trigger.FilterGet() == f"ether src {SOURCE} && ether dst 02:00:00:00:00:02"


def test_the_size_distribution_follows_a_growing_size_modifier(flumen, sim, sender, receiver):
    sizes = receiver.RxTriggerSizeDistributionAdd()
    stream = stream_of(sender, hex_of(60), frames=12)
    modifier = stream.GrowingSizeModifierAdd()
    modifier.MaximumSet(70)
    modifier.StepSet(2)
    stream.Start()
    sim.advance_clock(20 * MS)
    result = sizes.ResultGet()
    # Sizes 60, 62, ..., 70 twice; the stand-in's range starts at 64.
    assert [result.PacketCountGet(size) for size in (60, 62, 64, 65, 66, 68, 70)] == [0, 0, 2, 0, 2, 2, 2]
    assert (result.PacketCountGet(), result.PacketCountBelowMinimumGet(), result.PacketCountAboveMaximumGet()) == \
        (12, 4, 0)
    assert (result.FramesizeMinimumGet(), result.FramesizeMaximumGet()) == (60, 70)
    # A new filter keeps the counts; clearing empties the snapshot until the next refresh.
    sizes.FilterSet("broadcast")
    result.Refresh()
    assert result.PacketCountGet() == 12
    sizes.ResultClear()
    assert result.RefreshTimestampGet() == 0 and result.PacketCountGet(64) == 0
    with pytest.raises(flumen.DomainError):
        result.PacketCountGet()
    result.Refresh()
    assert result.PacketCountGet() == 0


def test_impairments_give_exact_counts(flumen, sim, sender, receiver):
    cases = {"drop": (10, 2, 0, 0, 1), "swap": (12, 0, 0, 2, 1), "corrupt": (12, 2, 2, 0, 1)}
    for kind, (packets, missing, invalid, late, gap) in cases.items():
        impair(sim, receiver, kind, 5)
        analyser = receiver.RxOutOfSequenceBasicAdd()
        trigger = receiver.RxTriggerBasicAdd()
        stream = sequenced_stream(sender, 12)
        stream.Start()
        sim.advance_clock(20 * MS)
        result = analyser.ResultGet()
        assert (result.PacketCountGet(), result.PacketCountMissingGet(), result.PacketCountInvalidGet(),
                result.PacketCountOutOfSequenceGet(), result.BiggestSequenceNumberGapGet()) == \
            (packets, missing, invalid, late, gap), kind
        assert result.PacketCountValidGet() == packets - invalid
        assert trigger.ResultGet().PacketCountGet() == packets
        receiver.RxOutOfSequenceBasicRemove(analyser)
        receiver.RxTriggerBasicRemove(trigger)
        sender.TxStreamRemove(stream)
    impair(sim, receiver, "none", 0)
    with pytest.raises(RemoteError, match="at least 2"):
        impair(sim, receiver, "swap", 1)


def test_histories_sample_the_counts_on_the_servers_clock(flumen, sim, sender, receiver):
    trigger = receiver.RxTriggerBasicAdd()
    analyser = receiver.RxOutOfSequenceBasicAdd()
    histories = [trigger.ResultHistoryGet(), analyser.ResultHistoryGet()]
    for history in histories:
        history.SamplingIntervalDurationSet(INTERVAL)
        history.Refresh()  # sampling starts now
    sequenced_stream(sender, 1000).Start()
    sim.advance_clock(25 * MS)
    refresh_all(flumen, histories)
    refresh_all(flumen, histories)  # the same buffer again adds nothing
    for history in histories:
        # Frames at 0, 1, ..., 25 ms: 10 per closed interval and 6 in the running one.
        assert [s.PacketCountGet() for s in history.IntervalGet()] == [10, 10, 6]
        assert [s.PacketCountGet() for s in history.CumulativeGet()] == [10, 20, 26]
        assert history.IntervalLatestGet().PacketCountGet() == 10
        assert [s.IntervalDurationGet() for s in history.IntervalGet()] == [INTERVAL] * 3
    assert [s.PacketCountValidGet() for s in histories[1].CumulativeGet()] == [10, 20, 26]
    assert "Sampling.Duration" in histories[1].DescriptionGet()
    assert "Sampling.IntervalDuration" in histories[0].DescriptionGet()


def test_results_and_samples_die_with_their_owners(flumen, sim, sender, receiver):
    trigger = receiver.RxTriggerBasicAdd()
    history = trigger.ResultHistoryGet()
    sample = history.CumulativeLatestGet()
    snapshot = trigger.ResultGet()
    history.Clear()
    with pytest.raises(ReferenceError):
        sample.PacketCountGet()
    assert history.CumulativeLengthGet() == 0
    analyser = receiver.RxOutOfSequenceBasicAdd()
    sequence = analyser.ResultGet()
    receiver.RxTriggerBasicRemove(trigger)
    receiver.RxOutOfSequenceBasicRemove(analyser)
    for dead in (trigger, snapshot, history, analyser, sequence):
        with pytest.raises(ReferenceError):
            dead.RefreshTimestampGet() if hasattr(dead, "RefreshTimestampGet") else dead.FilterGet()
    assert len(receiver.RxTriggerBasicGet()) == 0 and not receiver.RxOutOfSequenceBasicGet()
    with pytest.raises(ValueError):
        receiver.RxTriggerSizeDistributionRemove(None)


def test_lists_and_the_analysers_tag(flumen, sim, sender, receiver):
    analyser = receiver.RxOutOfSequenceBasicAdd()
    assert len(flumen.OutOfSequenceList(3)) == 3
    twice = flumen.OutOfSequenceList(2, analyser)
    assert [a.this for a in twice] == [analyser.this] * 2
    assert not hasattr(flumen.OutOfSequenceList, "size") and not hasattr(flumen.OutOfSequenceList, "empty")
    assert hasattr(flumen.TriggerBasicList, "size") and hasattr(flumen.TriggerSizeDistributionList, "empty")
    assert not hasattr(flumen.TriggerSizeDistributionList, "size")
    sim.clear_log()
    flumen.TaggedRx.FrameTagDefaultSet(analyser)
    assert [n for n in sim.log_names() if n.startswith("OutOfSequence.")] == [
        "OutOfSequence.SetDefaultTagFormat", "OutOfSequence.SetDefaultTagMetrics",
        "OutOfSequence.SetDefaultTagPosition"]

    # A transmit tag's settings copied to the analyser make it read the frames.
    stream = sequenced_stream(sender, 10)
    transmit = stream.FrameGet()[0].FrameTagSequenceGet()
    transmit.PositionSet(30)
    analyser.FrameTagSet(transmit)
    assert analyser.FrameTagGet().PositionGet() == 30
    stream.Start()
    sim.advance_clock(20 * MS)
    result = analyser.ResultGet()
    assert (result.PacketCountGet(), result.PacketCountInvalidGet()) == (10, 0)
    with pytest.raises(flumen.ConfigError):
        analyser.FrameTagSet(stream.FrameGet()[0].FrameTagTimeGet())


def test_descriptions_samples_and_the_size_overload(flumen, sim, receiver):
    trigger = receiver.RxTriggerBasicAdd()
    history = trigger.ResultHistoryGet()
    assert (history.CumulativeLatestGet().TypeGet(), history.IntervalLatestGet().TypeGet()) == (0, 1)
    described = trigger.DescriptionGet()
    assert "Filter: (empty)" in described and "TriggerBasicResultHistory" in described
    samples = flumen.TriggerBasicResultDataList(2, history.CumulativeLatestGet())
    assert samples.size() == 2 and samples[1].TypeGet() == 0
    snapshot = receiver.RxOutOfSequenceBasicAdd().ResultGet()
    lines = [line.split(":")[0].strip() for line in snapshot.DescriptionGet().splitlines() if line.startswith("  ")]
    assert lines[0] == "BiggestSequenceNumberGap" and lines[-1] == "Timestamp.Last" and len(lines) == 14
    sizes = receiver.RxTriggerSizeDistributionAdd().ResultGet()
    with pytest.raises(NotImplementedError, match=r"PacketCountGet\(int\) const"):
        sizes.PacketCountGet(2 ** 31)


@pytest.mark.parametrize("call, argument, error, text", [
    ("CumulativeGetByIndex", -1, OverflowError, "argument 2 of type 'std::size_t'"),
    ("IntervalGetByIndex", 1.5, TypeError, "argument 2 of type 'std::size_t'"),
    ("SamplingIntervalDurationSet", "1", TypeError, "argument 2 of type 'int64_t'"),
    ("SamplingBufferLengthSet", 2 ** 63, OverflowError, "argument 2 of type 'int64_t'"),
    ("CumulativeGetByTime", "1", TypeError, "argument 2 of type 'std::int64_t'"),
])
def test_the_analysers_history_names_its_argument_types(flumen, sim, receiver, call, argument, error, text):
    history = receiver.RxOutOfSequenceBasicAdd().ResultHistoryGet()
    with pytest.raises(error, match=f"OutOfSequenceResultHistory_{call}', {text}"):
        getattr(history, call)(argument)
