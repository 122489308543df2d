"""How an HTTP session developed over time, from Python, end to end against
flumen-simserver on a frozen clock: a running transfer whose history grows as
the clock moves, its samples as tuples and in a list, both sides of one
request, the sampling settings, a batched refresh, and samples that died."""
import pytest

from simserver import shared_simserver, _module_simserver, sim, ports  # noqa: F401  (fixtures)

MS = 1_000_000
SECOND = 1000 * MS
RATE = 125_000_000  # the stand-in's default: 1 Gbit/s
SIZE = 3 * RATE + RATE // 2  # 3.5 s of payload


@pytest.fixture
def transfer(ports, sim):
    """A GET of SIZE bytes from port 2 to port 1, started and connected."""
    http_server = ports[1].ProtocolHttpServerAdd()
    http_server.Start()
    client = ports[0].ProtocolHttpClientAdd()
    client.RemoteAddressSet("10.0.0.2")
    client.RequestSizeSet(SIZE)
    client.RequestStart()
    sim.advance_clock(1 * MS)
    assert client.WaitUntilConnected(0)
    return client, http_server


def payloads(samples):
    return [sample.RxByteCountPayloadGet() for sample in samples]


def test_a_running_transfer_grows_its_history_as_the_clock_moves(flumen, sim, transfer):
    client, _ = transfer
    history = client.ResultHistoryGet()
    assert client.HttpSessionInfoGet().ResultHistoryGet().this == history.this
    assert history.SamplingIntervalDurationGet() == SECOND
    assert history.SamplingBufferLengthGet() == 10
    assert history.CumulativeLengthGet() == 1 and history.IntervalLengthGet() == 1
    running = history.IntervalLatestGet()  # the only one: still running
    assert running.RxByteCountPayloadGet() == 0

    sim.advance_clock(SECOND // 2)
    history.Refresh()
    assert history.IntervalLengthGet() == 1
    assert history.IntervalGetByIndex(0).this == running.this  # updated in place
    assert running.RxByteCountPayloadGet() == RATE // 2

    sim.advance_clock(2 * SECOND)
    history.Refresh()
    intervals, cumulative = history.IntervalGet(), history.CumulativeGet()
    assert isinstance(intervals, tuple) and len(intervals) == len(cumulative) == 3
    assert all(isinstance(sample, flumen.HTTPResultData) for sample in intervals)
    first = intervals[0].TimestampGet()
    assert [sample.TimestampGet() for sample in intervals] == [first, first + SECOND, first + 2 * SECOND]
    # The intervals add up to the cumulative samples; closed intervals moved a second at the rate.
    assert [sum(payloads(intervals[: i + 1])) for i in range(3)] == payloads(cumulative)
    assert payloads(intervals)[1] == RATE
    assert history.IntervalLatestGet().this == intervals[1].this
    assert history.CumulativeLatestGet().this == cumulative[2].this
    assert history.CumulativeGetByTime(first + SECOND).this == cumulative[1].this
    # An interval divides by its duration, a cumulative sample by its packet times.
    assert intervals[1].RxByteCountRateGet().ByteRateGet() == pytest.approx(RATE, rel=1e-6)
    assert intervals[1].AverageDataSpeedGet().ByteRateGet() == pytest.approx(RATE, rel=1e-6)
    assert cumulative[1].RxByteCountRateGet().ByteRateGet() == pytest.approx(RATE, rel=1e-3)
    assert intervals[1].IntervalDurationGet() == SECOND
    assert intervals[1].LatencyMinimumGet(-1) == -1
    assert history.RefreshTimestampGet() == sim.clock()

    with pytest.raises(flumen.ConfigError):
        history.CumulativeGetByTime(first + 1)
    with pytest.raises(flumen.ConfigError):
        history.CumulativeGetByIndex(3)
    with pytest.raises(OverflowError, match="argument 2 of type 'std::size_t'"):
        history.CumulativeGetByIndex(-1)
    with pytest.raises(TypeError, match="argument 2 of type 'int64_t'"):
        intervals[0].JitterGet(1.5)
    with pytest.raises(TypeError):
        intervals[0].JitterGet()


def test_both_sides_see_the_payload_in_opposite_directions(sim, transfer):
    client, http_server = transfer
    sim.advance_clock(SECOND + SECOND // 2)
    on_client = client.ResultHistoryGet()
    on_server = http_server.ResultHistoryGet(client.ServerClientIdGet())
    assert on_server.this == http_server.HttpSessionInfoGet(client.ServerClientIdGet()).ResultHistoryGet().this
    assert on_client.CumulativeLengthGet() == on_server.CumulativeLengthGet() == 1
    sim.advance_clock(SECOND)
    for history in (on_client, on_server):
        history.Refresh()
    received = on_client.CumulativeLatestGet().RxByteCountPayloadGet()
    assert received == on_server.CumulativeLatestGet().TxByteCountPayloadGet() > 0
    assert (on_client.IntervalLatestGet().AverageDataSpeedGet().ByteRateGet()
            == on_server.IntervalLatestGet().AverageDataSpeedGet().ByteRateGet())


def test_sampling_settings_restart_sampling_and_refused_values_change_nothing(flumen, sim, transfer):
    client, _ = transfer
    history = client.ResultHistoryGet()
    sim.advance_clock(3 * SECOND)
    history.Refresh()
    assert history.IntervalLengthGet() == 4
    history.SamplingBufferLengthSet(2)
    history.Refresh()
    assert history.SamplingBufferLengthGet() == 2
    assert history.IntervalLengthGet() == 4  # the held samples stay; the server keeps two
    for refused in (history.SamplingIntervalDurationSet, history.SamplingBufferLengthSet):
        with pytest.raises(flumen.ConfigError):
            refused(0)
    assert history.IntervalLengthGet() == 4 and history.SamplingIntervalDurationGet() == SECOND

    history.SamplingIntervalDurationSet(100 * MS)
    assert history.IntervalLengthGet() == 0 and history.CumulativeLengthGet() == 0
    history.Refresh()  # sampling starts anew
    sim.advance_clock(250 * MS)
    history.Refresh()  # the server's two newest of three: the history keeps what it held
    assert history.IntervalLengthGet() == 3
    assert [sample.IntervalDurationGet() for sample in history.IntervalGet()] == [100 * MS] * 3
    assert "Sampling interval duration: 100.00ms" in history.DescriptionGet()


def test_a_batched_refresh_and_a_list_of_samples(flumen, fm, sim, transfer):
    client, http_server = transfer
    histories = [client.ResultHistoryGet(), http_server.ResultHistoryGet(client.ServerClientIdGet())]
    sim.advance_clock(2 * SECOND)
    batch = flumen.AbstractRefreshableResultList()
    for history in histories:
        batch.append(history)
    sim.clear_log()
    fm.ResultsRefresh(batch)
    commands = sim.log_names()
    assert commands.count("HTTP.SessionInfo.GetCombinedSnapshotHistory/Batch") == 1
    assert "HTTP.SessionInfo.GetCombinedSnapshotHistory" not in commands
    assert [history.CumulativeLengthGet() for history in histories] == [3, 3]

    samples = flumen.HTTPResultDataList(histories[0].IntervalGet())
    assert len(samples) == 3 and samples[-1].this == histories[0].IntervalGetByIndex(2).this
    assert [sample.TimestampGet() for sample in samples[::-1]] == [
        sample.TimestampGet() for sample in reversed(histories[0].IntervalGet())]
    assert len(flumen.HTTPResultDataList(2)) == 2 and flumen.HTTPResultDataList(2)[0] is None


def test_samples_die_with_clear_a_new_interval_and_their_session(flumen, sim, transfer):
    client, _ = transfer
    history = client.ResultHistoryGet()
    sim.advance_clock(SECOND)
    history.Refresh()
    cleared = history.CumulativeGetByIndex(0)
    held = flumen.HTTPResultDataList(history.IntervalGet())
    history.Clear()
    assert history.IntervalGet() == ()
    assert history.RefreshTimestampGet() == sim.clock()
    with pytest.raises(ReferenceError):
        cleared.TimestampGet()
    with pytest.raises(ReferenceError):
        held[0].TimestampGet()
    history.Refresh()
    assert history.CumulativeLengthGet() == 2

    resampled = history.IntervalLatestGet()
    history.SamplingIntervalDurationSet(SECOND // 2)
    with pytest.raises(ReferenceError):
        resampled.RxByteCountTotalGet()

    history.Refresh()
    sample = history.CumulativeLatestGet()
    client.HttpSessionInfoDestroy()
    for dead in (sample, history):
        with pytest.raises(ReferenceError):
            dead.TimestampGet() if dead is sample else dead.Refresh()
    with pytest.raises(TypeError, match="argument 1"):
        flumen.HTTPResultHistory.Clear(None)
