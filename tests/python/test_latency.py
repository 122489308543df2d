"""The latency analysers of a port from Python, end to end against
flumen-simserver on a frozen clock: exact figures for a delay and jitter of
the receiving port, buckets with the frames below and above the range,
invalid frames under a tag the analyser does not read, distribution snapshots
side by side, the argument errors of the entries, and objects that died."""
import pytest

from simserver import shared_simserver, _module_simserver  # noqa: F401  (fixtures)
from test_receivers import port_id, receiver, refresh_all, sender, server, sim  # noqa: F401  (fixtures)
from test_streams import MS, hex_of, stream_of
from wire import RemoteError, i64, lst

US = 1000


def set_latency(sim, port, delay, jitter):
    sim.control("Sim.SetLatency", lst(port_id(sim, port), i64(delay), i64(jitter)))


def stamped_stream(port, frames, size=100):
    """A stream of one unicast frame of `size` bytes with its time-stamp tag enabled; and that tag."""
    stream = stream_of(port, hex_of(size), frames=frames, gap=MS)
    tag = stream.FrameGet()[0].FrameTagTimeGet()
    tag.Enable(True)
    return stream, tag


@pytest.fixture
def delayed(sim, receiver):
    """Frames reaching the receiver take 50 us, give or take 10 us."""
    set_latency(sim, receiver, 50 * US, 10 * US)
    yield
    set_latency(sim, receiver, 0, 0)


def test_the_figures_are_exact_for_a_delay_and_jitter(flumen, sim, sender, receiver, delayed):
    basic = receiver.RxLatencyBasicAdd()
    distribution = receiver.RxLatencyDistributionAdd()
    stream, tag = stamped_stream(sender, 10)
    basic.FrameTagSet(tag)
    distribution.FrameTagSet(tag)
    distribution.RangeSet(45 * US, 100 * US)
    assert (distribution.BucketWidthGet(), distribution.BucketCountGet()) == (55, 1000)
    stream.Start()
    sim.advance_clock(20 * MS)

    figures = basic.ResultGet()
    histogram = distribution.ResultGet()
    refresh_all(flumen, [figures])
    for result in (figures, histogram):
        assert (result.LatencyMinimumGet(), result.LatencyAverageGet(), result.LatencyMaximumGet(),
                result.JitterGet()) == (40 * US, 50 * US, 60 * US, 10 * US)
        assert (result.PacketCountGet(), result.PacketCountValidGet(), result.PacketCountInvalidGet()) == (10, 10, 0)
    # The copies at 40 us lie below the range; those at 60 us in bucket (60000 - 45000) / 55.
    assert (histogram.PacketCountBelowMinimumGet(), histogram.PacketCountAboveMaximumGet()) == (5, 0)
    buckets = histogram.PacketCountBucketsGet()
    assert len(buckets) == histogram.BucketCountGet() == 1000
    assert {index: count for index, count in enumerate(buckets) if count} == {15000 // 55: 5}
    assert (histogram.RangeMinimumGet(), histogram.RangeMaximumGet(), histogram.BucketWidthGet()) == \
        (45 * US, 100 * US, 55)

    distribution.RangeSet(0, 50 * US)
    assert distribution.ResultGet().PacketCountAboveMaximumGet() == 5
    assert basic.ResultHistoryGet().CumulativeLatestGet().JitterGet() == 10 * US


def test_frames_without_a_time_stamp_the_analyser_reads_are_invalid(flumen, sim, sender, receiver):
    basic = receiver.RxLatencyBasicAdd()
    distribution = receiver.RxLatencyDistributionAdd()
    stamped, _ = stamped_stream(sender, 4)
    plain = stream_of(sender, hex_of(80), frames=3, gap=MS)
    stamped.Start()
    plain.Start()
    sim.advance_clock(10 * MS)
    for result in (basic.ResultGet(), distribution.ResultGet()):
        assert (result.PacketCountGet(), result.PacketCountValidGet(), result.PacketCountInvalidGet()) == (7, 4, 3)

    # A tag written otherwise than the analyser reads it: every frame is invalid.
    basic.FrameTagGet().FormatSetFromString("TimeStamp-Microseconds")
    basic.ResultClear()
    stamped.Start()
    sim.advance_clock(10 * MS)
    result = basic.ResultGet()
    result.Refresh()
    assert (result.PacketCountGet(), result.PacketCountInvalidGet(), result.LatencyMaximumGet()) == (4, 4, 0)


def test_two_distribution_snapshots_can_be_compared(sim, sender, receiver):
    distribution = receiver.RxLatencyDistributionAdd()
    stream, tag = stamped_stream(sender, 10)
    distribution.FrameTagSet(tag)
    stream.Start()
    sim.advance_clock(int(2.5 * MS))
    earlier = distribution.ResultGet()
    sim.advance_clock(20 * MS)
    later = distribution.ResultGet()
    assert (earlier.PacketCountGet(), later.PacketCountGet()) == (3, 10)
    assert sum(earlier.PacketCountBucketsGet()) == 3
    assert later.RefreshTimestampGet() > earlier.RefreshTimestampGet()
    distribution.ResultClear()
    assert later.PacketCountGet() == 10
    later.Refresh()
    assert later.PacketCountGet() == 0


def test_a_refused_range_keeps_the_previous_one(receiver):
    distribution = receiver.RxLatencyDistributionAdd()
    assert (distribution.RangeGet().first, distribution.RangeGet().second) == (0, 1000000000)
    assert (distribution.BucketCountGet(), distribution.BucketWidthGet()) == (1000, 1000000)
    distribution.RangeSet(0, 500)
    assert (distribution.BucketCountGet(), distribution.BucketWidthGet()) == (500, 1)
    for minimum, maximum in ((100, 100), (-1, 500), (600, 500)):
        with pytest.raises(Exception, match="LAT001"):
            distribution.RangeSet(minimum, maximum)
        assert (distribution.RangeMinimumGet(), distribution.RangeMaximumGet()) == (0, 500)
    pair = distribution.RangeGet()
    pair.first = 7
    assert distribution.RangeMinimumGet() == 0
    distribution.RangeSet(0, 2 ** 63 - 1)
    assert (distribution.BucketCountGet(), distribution.BucketWidthGet()) == (1000, 9223372036854776)


def test_the_entries_refuse_wrong_arguments(flumen, sim, sender, receiver):
    basic = receiver.RxLatencyBasicAdd()
    distribution = receiver.RxLatencyDistributionAdd()
    history = basic.ResultHistoryGet()
    cases = [
        (lambda: history.CumulativeGetByIndex(-1), OverflowError,
         "in method 'LatencyBasicResultHistory_CumulativeGetByIndex', argument 2 of type 'std::size_t'"),
        (lambda: history.IntervalGetByIndex(1.0), TypeError,
         "in method 'LatencyBasicResultHistory_IntervalGetByIndex', argument 2 of type 'std::size_t'"),
        (lambda: history.CumulativeGetByTime("x"), TypeError,
         "in method 'LatencyBasicResultHistory_CumulativeGetByTime', argument 2 of type 'std::int64_t'"),
        (lambda: history.SamplingIntervalDurationSet(2 ** 63), OverflowError,
         "in method 'LatencyBasicResultHistory_SamplingIntervalDurationSet', argument 2 of type 'int64_t'"),
        (lambda: distribution.RangeSet(0, 2 ** 63), OverflowError,
         "in method 'LatencyDistribution_RangeSet', argument 3 of type 'int64_t'"),
        (lambda: distribution.RangeSet(0.5, 10), TypeError,
         "in method 'LatencyDistribution_RangeSet', argument 2 of type 'int64_t'"),
        (lambda: basic.FilterSet(None), ValueError,
         "invalid null reference in method 'LatencyBasic_FilterSet', argument 2 of type 'std::string const &'"),
        (lambda: basic.FilterSet(b"udp"), TypeError,
         "in method 'LatencyBasic_FilterSet', argument 2 of type 'std::string const &'"),
        (lambda: distribution.FrameTagSet("tag"), TypeError,
         "in method 'LatencyDistribution_FrameTagSet', argument 2 of type 'API::FrameTagTx &'"),
        (lambda: distribution.FrameTagSet(None), ValueError,
         "invalid null reference in method 'LatencyDistribution_FrameTagSet', argument 2 of type 'API::FrameTagTx &'"),
        (lambda: flumen.LatencyBasic.ResultGet(distribution), TypeError,
         "in method 'LatencyBasic_ResultGet', argument 1 of type 'API::LatencyBasic *'"),
        (lambda: flumen.LatencyBasic.FilterGet(distribution), TypeError,
         "in method 'LatencyBasic_FilterGet', argument 1 of type 'API::LatencyBasic const *'"),
        (lambda: flumen.LatencyDistribution.BucketCountGet(basic), TypeError,
         "in method 'LatencyDistribution_BucketCountGet', argument 1 of type 'API::LatencyDistribution const *'"),
    ]
    sim.clear_log()
    for call, error, text in cases:
        with pytest.raises(error) as raised:
            call()
        assert str(raised.value) == text
    assert sim.log_names() == []
    assert (distribution.RangeMinimumGet(), distribution.RangeMaximumGet()) == (0, 1000000000)
    # A basic analyser is a receiver of every base class's entries.
    flumen.TaggedRx.FrameTagDefaultSet(basic)
    flumen.Rx.FilterGet(basic)
    basic.FilterSet("")
    assert basic.FilterGet() == ""


def test_results_and_samples_die_with_their_owners(sim, sender, receiver):
    basic = receiver.RxLatencyBasicAdd()
    distribution = receiver.RxLatencyDistributionAdd()
    stream, tag = stamped_stream(sender, 3)
    stream.Start()
    sim.advance_clock(10 * MS)
    history = distribution.ResultHistoryGet()
    assert history.IntervalCompletedGet() == () and len(history.IntervalGet()) == 1
    sample = history.CumulativeGetByIndex(0)
    assert sample.PacketCountGet() == 3 and len(sample.PacketCountBucketsGet()) == 1000
    history.Clear()
    with pytest.raises(ReferenceError):
        sample.PacketCountGet()
    assert history.CumulativeGet() == () and history.CumulativeCompletedGet() == ()

    snapshot = basic.ResultGet()
    listed = receiver.RxLatencyBasicGet()
    assert len(listed) == 1 and listed[0].FilterGet() == ""
    receiver.RxLatencyBasicRemove(basic)
    receiver.RxLatencyDistributionRemove(distribution)
    for call in (basic.FilterGet, snapshot.PacketCountGet, history.CumulativeLengthGet, lambda: listed[0]):
        with pytest.raises(ReferenceError):
            call()
    assert len(receiver.RxLatencyBasicGet()) == 0 and not receiver.RxLatencyDistributionGet()
    with pytest.raises(ValueError):
        receiver.RxLatencyBasicRemove(None)


def test_a_refused_filter_is_the_servers_error(receiver):
    basic = receiver.RxLatencyBasicAdd()
    with pytest.raises(Exception):
        basic.FilterSet("no such filter ((")
    assert basic.FilterGet() == ""


def test_the_stand_in_refuses_a_jitter_larger_than_the_delay(sim, receiver):
    with pytest.raises(RemoteError):
        set_latency(sim, receiver, 5, 6)
