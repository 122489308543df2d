"""A port's results from Python, end to end against flumen-simserver: the
snapshot and its counter sets, clearing, the history over a buffer that moves
on, the sampling settings, batched refreshes, and objects that died."""
import pytest

from simserver import shared_simserver, _module_simserver  # noqa: F401  (fixtures)
from wire import i64, lst

HOST = "127.0.0.1"
# Long enough that real time never closes a sample during a test: the tests
# move the server's clock instead.
INTERVAL = 1000 * 10 ** 9


def port_id(sim, port):
    """The port's id as the server knows it, read from the log of a harmless call."""
    sim.clear_log()
    port.MDLGet()
    (name, arguments), = sim.get_log()
    return arguments.elements[0]


def set_counters(sim, port, unicast=(0, 0), broadcast=(0, 0)):
    sim.control("Sim.SetPortCounters", lst(port_id(sim, port), i64(unicast[0]), i64(unicast[1]),
                                           i64(broadcast[0]), i64(broadcast[1])))


def advance(sim, nanoseconds):
    sim.control("Sim.AdvanceClock", lst(i64(nanoseconds)))


def test_the_snapshot_shows_the_servers_counters(flumen, server, shared_simserver):
    port = server.PortCreate("trunk-1-1")
    shared_simserver.clear_log()
    snapshot = port.ResultGet()
    assert port.ResultGet().this == snapshot.this
    assert shared_simserver.log_names() == ["Port.GetCounters"]
    unicast, broadcast, every = snapshot.RxUnicastGet(), snapshot.RxBroadcastGet(), snapshot.RxAllGet()
    assert (unicast.PacketCountGet(), every.ByteCountGet()) == (0, 0)
    assert snapshot.IntervalDurationGet() == 10 ** 9
    with pytest.raises(flumen.DomainError, match="The counter TimestampFirst is unavailable"):
        unicast.TimestampFirstGet()

    set_counters(shared_simserver, port, unicast=(10, 1000), broadcast=(5, 320))
    snapshot.Refresh()
    # The same counter sets show the new values.
    assert (unicast.PacketCountGet(), broadcast.PacketCountGet(), every.PacketCountGet()) == (10, 5, 15)
    assert (every.ByteCountGet(), every.ByteCountWithCRCGet()) == (1320, 1320 + 15 * 4)
    assert (every.FramesizeMinimumGet(), every.FramesizeMaximumGet()) == (64, 100)
    assert unicast.TimestampFirstGet() <= unicast.TimestampLastGet()
    assert snapshot.TimestampGet() == unicast.TimestampGet()
    assert snapshot.RefreshTimestampGet() >= snapshot.TimestampGet() > 0
    assert flumen.ConvertCounterType(flumen.FlumenPortResultRxData_CounterType_RxAll) == "RxAll"
    assert flumen.ConvertCounterType(7) == "UNKNOWN"
    with pytest.raises(TypeError, match="argument 1 of type 'API::FlumenPortResultRxData::CounterType'"):
        flumen.ConvertCounterType("2")
    description = snapshot.DescriptionGet()
    assert description.count("FlumenPortResultRxData") == 3 and "RxAll" in description


def test_clearing_replaces_the_counter_sets(flumen, server, shared_simserver):
    port = server.PortCreate("trunk-1-2")
    snapshot = port.ResultGet()
    old = snapshot.RxUnicastGet()
    shared_simserver.clear_log()
    snapshot.Clear()
    assert shared_simserver.log_names() == []
    assert snapshot.RefreshTimestampGet() == 0
    with pytest.raises(flumen.DomainError):
        snapshot.TimestampGet()
    with pytest.raises(ReferenceError):
        old.PacketCountGet()

    set_counters(shared_simserver, port, unicast=(3, 180))
    port.ResultClear()
    assert "Port.ResetCounters" in shared_simserver.log_names()
    assert snapshot.RefreshTimestampGet() == 0
    snapshot.Refresh()
    assert snapshot.RxAllGet().PacketCountGet() == 0


def test_the_history_keeps_every_sample_once(flumen, server, shared_simserver):
    port = server.PortCreate("nontrunk-1")
    history = port.ResultHistoryGet()
    assert port.ResultHistoryGet().this == history.this
    history.SamplingIntervalDurationSet(INTERVAL)
    assert (history.CumulativeGet(), history.IntervalGet()) == ((), ())
    assert history.SamplingIntervalDurationGet() == INTERVAL
    history.SamplingBufferLengthSet(3)

    history.Refresh()  # sampling starts: one running sample
    set_counters(shared_simserver, port, unicast=(4, 256))
    running = history.CumulativeLatestGet()
    for step in range(6):
        advance(shared_simserver, INTERVAL)
        history.Refresh()
        history.Refresh()  # the same buffer again changes nothing
    assert history.SamplingBufferLengthGet() == 3
    assert history.CumulativeLengthGet() == history.IntervalLengthGet() == 7
    times = [sample.TimestampGet() for sample in history.CumulativeGet()]
    assert times == sorted(set(times))
    assert [b - a for a, b in zip(times, times[1:])] == [INTERVAL] * 6
    # The sample that was running when the counters changed took them over.
    assert running.RxUnicastGet().PacketCountGet() == 4
    assert [s.RxAllGet().PacketCountGet() for s in history.IntervalGet()] == [4, 0, 0, 0, 0, 0, 0]
    assert history.IntervalLatestGet().TimestampGet() == times[-2]
    assert history.CumulativeGetByTime(times[3]).TimestampGet() == times[3]
    assert history.IntervalGetByIndex(0).IntervalDurationGet() == INTERVAL
    for lookup, argument in [(history.CumulativeGetByIndex, 7), (history.CumulativeGetByTime, times[3] + 1)]:
        with pytest.raises(flumen.ConfigError):
            lookup(argument)
    with pytest.raises(OverflowError):
        history.IntervalGetByIndex(-1)
    assert "Sampling.BufferLength" in history.DescriptionGet()

    # A refused setting keeps the samples; Clear drops them.
    with pytest.raises(flumen.ConfigError):
        history.SamplingIntervalDurationSet(0)
    assert history.CumulativeLengthGet() == 7
    stamp = history.RefreshTimestampGet()
    history.Clear()
    assert history.RefreshTimestampGet() == stamp
    assert history.CumulativeGet() == ()
    with pytest.raises(ReferenceError):
        running.TimestampGet()

    # A new sampling interval drops the samples held as well.
    history.Refresh()
    sample = history.CumulativeLatestGet()
    history.SamplingIntervalDurationSet(INTERVAL // 2)
    assert history.IntervalLengthGet() == 0
    with pytest.raises(ReferenceError):
        sample.RxAllGet()


def _refreshable(flumen, results):
    listed = flumen.AbstractRefreshableResultList()
    for result in results:
        listed.append(result)
    return listed


def test_many_results_refresh_in_one_request_per_class(flumen, fm, server, shared_simserver):
    ports = [server.PortCreate(name) for name in ("trunk-1-1", "trunk-1-2", "trunk-1-3")]
    snapshots = [port.ResultGet() for port in ports]
    histories = [port.ResultHistoryGet() for port in ports]
    set_counters(shared_simserver, ports[1], unicast=(7, 700))
    shared_simserver.clear_log()
    fm.ResultsRefresh(_refreshable(flumen, snapshots + histories))
    assert sorted(shared_simserver.log_names()) == ["Port.GetCounters/Batch", "Port.GetHistoryCounters/Batch"]
    assert [s.RxAllGet().PacketCountGet() for s in snapshots] == [0, 7, 0]


def test_a_batch_of_long_histories_arrives_whole(flumen, fm, server, shared_simserver):
    # 16 histories of 10,000 samples each: a reply of some 25 MB once inflated.
    histories = [server.PortCreate("trunk-1-1").ResultHistoryGet() for _ in range(16)]
    for history in histories:
        history.SamplingIntervalDurationSet(INTERVAL)
        history.SamplingBufferLengthSet(10000)
        history.Refresh()
    advance(shared_simserver, 10000 * INTERVAL)
    shared_simserver.clear_log()
    fm.ResultsRefresh(_refreshable(flumen, histories))
    assert shared_simserver.log_names() == ["Port.GetHistoryCounters/Batch"]
    # The whole buffer and the sample that runs.
    assert [(h.CumulativeLengthGet(), h.IntervalLengthGet()) for h in histories] == [(10001, 10001)] * 16


def test_without_the_batched_commands_each_result_is_fetched_alone(flumen, fm, shared_simserver):
    shared_simserver.hide_command("Port.GetCounters/Batch")
    server = fm.ServerAdd(HOST, shared_simserver.port)
    snapshots = [server.PortCreate(name).ResultGet() for name in ("trunk-1-1", "trunk-1-2")]
    shared_simserver.clear_log()
    fm.ResultsRefresh(_refreshable(flumen, snapshots))
    assert shared_simserver.log_names() == ["Port.GetCounters", "Port.GetCounters"]


def test_results_die_with_their_port(flumen, server):
    port = server.PortCreate("trunk-2-1")
    snapshot, history = port.ResultGet(), port.ResultHistoryGet()
    counters = snapshot.RxAllGet()
    server.PortDestroy(port)
    for stale in (snapshot, history, counters):
        with pytest.raises(ReferenceError):
            stale.DescriptionGet()
