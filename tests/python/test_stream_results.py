"""The results over time of streams and their frames from Python, end to end
against flumen-simserver on a frozen clock: the frame's share of its stream,
samples that add up, whole-buffer refreshes without duplicates, the sampling
settings, tuples and type texts, and samples that died."""
import pytest

from simserver import shared_simserver, _module_simserver, sim  # noqa: F401  (fixtures)
from test_streams import BROADCAST, HOST, MS, UNICAST, hex_of, stream_of

INTERVAL = 10 * MS


@pytest.fixture
def port(fm, sim):
    return fm.ServerAdd(HOST, sim.port).PortCreate("trunk-1-1")


@pytest.fixture
def sender(port):
    """A stream of two frames (60 and 100 bytes, alternating) sending one frame a millisecond."""
    stream = stream_of(port, UNICAST, hex_of(100, BROADCAST), frames=1000, gap=MS)
    return stream, stream.FrameGet()


def refresh_all(flumen, results):
    """One batched refresh of `results`."""
    listed = flumen.AbstractRefreshableResultList()
    for result in results:
        listed.append(result)
    flumen.FM().ResultsRefresh(listed)


def histories_of(stream, frames, interval=INTERVAL):
    histories = [stream.ResultHistoryGet()] + [frame.ResultHistoryGet() for frame in frames]
    for history in histories:
        history.SamplingIntervalDurationSet(interval)
    return histories


def packets(samples):
    return [sample.PacketCountGet() for sample in samples]


def test_intervals_add_up_to_the_cumulative_and_frames_to_the_stream(flumen, sim, sender):
    stream, frames = sender
    histories = histories_of(stream, frames)
    stream.Start()
    for history in histories:
        history.Refresh()  # sampling starts with the stream
    sim.advance_clock(35 * MS)
    refresh_all(flumen, histories)

    # Frames at 0, 1, ..., 35 ms: 10 per closed interval and 6 in the running one.
    whole, first, second = histories
    assert packets(whole.IntervalGet()) == [10, 10, 10, 6]
    assert packets(whole.CumulativeGet()) == [10, 20, 30, 36]
    assert packets(first.IntervalGet()) == packets(second.IntervalGet()) == [5, 5, 5, 3]
    for history in histories:
        assert sum(packets(history.IntervalGet())) == history.CumulativeLatestGet().PacketCountGet()
        assert history.IntervalLatestGet().TimestampGet() == history.IntervalGetByIndex(2).TimestampGet()
    assert [s.ByteCountGet() for s in first.CumulativeGet()] == [60 * n for n in (5, 10, 15, 18)]
    assert [s.ByteCountGet() for s in second.CumulativeGet()] == [100 * n for n in (5, 10, 15, 18)]
    for index in range(4):
        samples = [h.CumulativeGetByIndex(index) for h in histories]
        assert samples[0].TimestampGet() == samples[1].TimestampGet() == samples[2].TimestampGet()
        assert samples[0].PacketCountGet() == samples[1].PacketCountGet() + samples[2].PacketCountGet()
        assert samples[0].IntervalDurationGet() == INTERVAL
    assert (second.IntervalGetByIndex(0).FramesizeMinimumGet(), second.IntervalGetByIndex(0).FramesizeMaximumGet()) \
        == (100, 100)

    # The frames' snapshots show their share of what the stream sent.
    stream_counts = stream.ResultGet()
    snapshots = [frame.ResultGet() for frame in frames]
    assert [s.PacketCountGet() for s in snapshots] == [18, 18]
    assert sum(s.ByteCountGet() for s in snapshots) == stream_counts.ByteCountGet()
    assert snapshots[0].IntervalDurationGet() == INTERVAL
    start = whole.CumulativeGetByIndex(0).TimestampGet()
    assert (snapshots[1].TimestampFirstGet(), snapshots[1].TimestampLastGet()) == (start + MS, start + 35 * MS)


def test_whole_buffer_refreshes_keep_every_sample_once_and_in_order(flumen, sim, sender):
    stream, frames = sender
    stream.Start()
    history = histories_of(stream, frames[:0])[0]
    history.SamplingBufferLengthSet(3)
    assert history.SamplingBufferLengthGet() == 3
    history.Refresh()
    first = history.CumulativeLatestGet()
    for _ in range(6):
        sim.advance_clock(INTERVAL)
        history.Refresh()
        history.Refresh()  # the same buffer again adds nothing
    times = [sample.TimestampGet() for sample in history.CumulativeGet()]
    assert len(times) == history.IntervalLengthGet() == 7
    assert [b - a for a, b in zip(times, times[1:])] == [INTERVAL] * 6
    # The sample that was running when first fetched was completed in place.
    assert history.CumulativeGetByIndex(0).this == first.this
    assert first.PacketCountGet() == 10
    assert history.IntervalGetByTime(times[3]).TimestampGet() == times[3]
    with pytest.raises(flumen.ConfigError):
        history.IntervalGetByTime(times[3] + 1)


def test_settings_are_asked_once_and_refused_settings_keep_the_samples(flumen, sim, sender):
    stream, frames = sender
    history = frames[0].ResultHistoryGet()
    sim.clear_log()
    assert history.SamplingIntervalDurationGet() == history.SamplingIntervalDurationGet() == 10 ** 9
    assert history.SamplingBufferLengthGet() == history.SamplingBufferLengthGet() == 10
    assert sim.log_names() == ["Frame.GetIntervalDuration", "Frame.GetIntervalBufferLength"]
    assert history.CumulativeLengthGet() == 1
    for setter, value in [(history.SamplingIntervalDurationSet, 0), (history.SamplingBufferLengthSet, 0),
                          (history.SamplingBufferLengthSet, 10001)]:
        with pytest.raises(flumen.ConfigError):
            setter(value)
    assert history.CumulativeLengthGet() == 1
    assert (history.SamplingIntervalDurationGet(), history.SamplingBufferLengthGet()) == (10 ** 9, 10)


def test_lists_are_tuples_and_arguments_carry_their_type_texts(flumen, sim, sender):
    stream, frames = sender
    for history, cls, data in [(stream.ResultHistoryGet(), "StreamResultHistory", flumen.StreamResultData),
                               (frames[0].ResultHistoryGet(), "FrameResultHistory", flumen.FrameResultData)]:
        samples = history.CumulativeGet()
        assert type(samples) is tuple and len(samples) == 1 and isinstance(samples[0], data)
        assert type(history.IntervalGet()) is tuple
        cases = [
            ("CumulativeGetByIndex", -1, OverflowError, "size_t"),
            ("IntervalGetByIndex", 1.5, TypeError, "size_t"),
            ("CumulativeGetByTime", "1", TypeError, "std::int64_t"),
            ("SamplingIntervalDurationSet", 2 ** 63, OverflowError, "int64_t"),
            ("SamplingBufferLengthSet", "3", TypeError, "int64_t"),
        ]
        for name, argument, error, text in cases:
            with pytest.raises(error, match=f"in method '{cls}_{name}', argument 2 of type '{text}'"):
                getattr(history, name)(argument)
        with pytest.raises(flumen.ConfigError):
            history.CumulativeGetByIndex(history.CumulativeLengthGet())
        assert "Sampling.BufferLength" in history.DescriptionGet()
        assert "PacketCount" in samples[0].DescriptionGet()
    assert len(flumen.StreamResultList()) == 0 and not flumen.StreamResultList()
    assert len(flumen.FrameResultDataList(3)) == 3
    listed = flumen.FrameResultDataList(frames[0].ResultHistoryGet().CumulativeGet())
    assert listed[0].this == frames[0].ResultHistoryGet().CumulativeGetByIndex(0).this


def test_samples_die_with_clear_a_new_interval_duration_and_their_owner(flumen, sim, port, sender):
    stream, frames = sender
    stream_history, frame_history = stream.ResultHistoryGet(), frames[1].ResultHistoryGet()
    cleared = stream_history.CumulativeGetByIndex(0)
    stream_history.Clear()
    with pytest.raises(ReferenceError):
        cleared.PacketCountGet()
    stream_history.Refresh()
    assert stream_history.CumulativeLengthGet() == 1

    resampled = frame_history.IntervalGet()
    frame_history.SamplingIntervalDurationSet(INTERVAL)
    assert frame_history.IntervalLengthGet() == 0
    with pytest.raises(ReferenceError):
        resampled[0].TimestampGet()

    frame_history.Refresh()
    sample = frame_history.IntervalLatestGet()
    stream.FrameDestroy(frames[1])
    for dead in (sample, frame_history):
        with pytest.raises(ReferenceError):
            dead.DescriptionGet()


def test_result_clear_zeroes_only_its_own_counters(flumen, sim, sender):
    stream, frames = sender
    stream.Start()
    sim.advance_clock(9 * MS)
    history, snapshot = frames[0].ResultHistoryGet(), frames[0].ResultGet()
    assert snapshot.PacketCountGet() == 5
    frames[0].ResultClear()
    assert (history.CumulativeLengthGet(), snapshot.RefreshTimestampGet()) == (0, 0)
    with pytest.raises(flumen.DomainError, match="The counter PacketCount is unavailable"):
        snapshot.PacketCountGet()
    sim.advance_clock(MS)
    refresh_all(flumen, [snapshot, history, frames[1].ResultGet()])
    # Only the frame at 10 ms went out since.
    assert snapshot.PacketCountGet() == 1
    assert packets(history.CumulativeGet()) == [1]
    assert frames[1].ResultGet().PacketCountGet() == 5
    stream_history = stream.ResultHistoryGet()
    stream.ResultClear()
    assert stream_history.CumulativeLengthGet() == 0
    sim.advance_clock(2 * MS)
    stream_history.Refresh()
    assert packets(stream_history.CumulativeGet()) == [2]
    frames[1].ResultGet().Refresh()
    assert frames[1].ResultGet().PacketCountGet() == 6  # the frames keep theirs
