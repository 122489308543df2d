"""Results from a server that leaves out the interval duration, end to end
against flumen-simserver ("Sim.OmitIntervalDuration"): every family that fills
it in from its history keeps answering it while refreshes re-send the samples
it holds, and the families without a fallback report it missing."""
import pytest

from simserver import shared_simserver, _module_simserver, sim  # noqa: F401  (fixtures)
from test_streams import HOST, MS
from wire import i32, lst, s as text_node

INTERVAL = 10 * MS

# The family's name, how its result owner is made on a port, and whether its
# snapshot and its history samples fall back on the history's interval (None:
# the distribution's snapshot reports no interval duration at all).
FAMILIES = [
    ("Trigger", lambda port: port.RxTriggerBasicAdd(), True, True),
    ("Stream", lambda port: port.TxStreamAdd(), True, True),
    ("Frame", lambda port: port.TxStreamAdd().FrameAdd(), True, True),
    ("OutOfSequence", lambda port: port.RxOutOfSequenceBasicAdd(), True, True),
    ("Latency.Basic", lambda port: port.RxLatencyBasicAdd(), False, True),
    ("Latency.Tracker", lambda port: port.RxLatencyDistributionAdd(), None, False),
]


@pytest.fixture
def port(fm, sim):
    return fm.ServerAdd(HOST, sim.port).PortCreate("trunk-1-1")


def omit_interval_duration(sim, family, omit=True):
    sim.control("Sim.OmitIntervalDuration", lst(text_node(family), i32(1 if omit else 0)))


def interval_duration_line(result):
    return next(line for line in result.DescriptionGet().splitlines() if "Interval.Duration" in line)


@pytest.mark.parametrize("family, make, snapshot_falls_back, samples_fall_back", FAMILIES,
                         ids=[family for family, *_ in FAMILIES])
def test_a_filled_in_interval_duration_survives_every_refresh(
        flumen, sim, port, family, make, snapshot_falls_back, samples_fall_back):
    owner = make(port)
    omit_interval_duration(sim, family)
    history = owner.ResultHistoryGet()
    history.SamplingIntervalDurationSet(INTERVAL)
    snapshot = owner.ResultGet()
    for _ in range(3):
        # The server's buffer is re-sent whole: the samples held so far come again.
        sim.advance_clock(INTERVAL)
        history.Refresh()
        snapshot.Refresh()
    assert history.IntervalLengthGet() >= 3
    samples = history.CumulativeGet() + history.IntervalGet()

    results = [(sample, samples_fall_back) for sample in samples]
    if snapshot_falls_back is not None:
        results.append((snapshot, snapshot_falls_back))
    for result, falls_back in results:
        if falls_back:
            assert result.IntervalDurationGet() == INTERVAL
            assert "(unavailable)" not in interval_duration_line(result)
        else:
            with pytest.raises(flumen.DomainError, match="IntervalDuration"):
                result.IntervalDurationGet()
            assert "(unavailable)" in interval_duration_line(result)


def test_the_server_reports_the_interval_duration_again_when_told_or_after_a_reset(flumen, sim, port):
    history = port.RxLatencyDistributionAdd().ResultHistoryGet()
    history.SamplingIntervalDurationSet(INTERVAL)

    def newest_interval_duration():
        sim.advance_clock(INTERVAL)
        history.Refresh()
        try:
            return history.CumulativeLatestGet().IntervalDurationGet()
        except flumen.DomainError:
            return None

    assert newest_interval_duration() == INTERVAL
    omit_interval_duration(sim, "Latency.Tracker")
    assert newest_interval_duration() is None
    omit_interval_duration(sim, "Latency.Tracker", omit=False)
    assert newest_interval_duration() == INTERVAL
    omit_interval_duration(sim, "Latency.Tracker")
    sim.reset()
    sim.freeze_clock()
    assert newest_interval_duration() == INTERVAL


def test_an_unknown_family_is_refused(sim):
    from wire import RemoteError

    with pytest.raises(RemoteError, match="Port"):
        omit_interval_duration(sim, "Port")
