"""Finalizers that the collector of cyclic garbage runs while an entry makes
its result. Making a tuple, a list or a proxy may start a collection, whose
finalizers may use the API and change or destroy what the entry is reading.
The entry's result is what the native state held when the entry read it; the
finalizer runs once the entry has returned.

Each case drops garbage whose finalizer changes the state, then arranges that
the collector starts its next collection a few allocations into the entry
(with the default thresholds and with a threshold of 1, where any allocation
may start one). So nothing may allocate between arming and the call: the
call is a plain statement (an assert would read the method first), of a
method looked up beforehand where it is not a plain method call."""
import gc

import pytest

from simserver import HOST, shared_simserver, _module_simserver, sim  # noqa: F401  (fixtures)
from test_streams import MS, UNICAST, stream_of


class Finalizer:
    """Garbage in a reference cycle; its finalizer runs `action` and keeps what it raised."""

    def __init__(self, action, errors):
        self.action, self.errors, self.cycle = action, errors, self

    def __del__(self):
        try:
            self.action()
        except Exception as error:  # a finalizer cannot raise
            self.errors.append(error)


@pytest.fixture(params=[None, 1], ids=["default thresholds", "threshold 1"])
def collector(request):
    """Runs `action` in a finalizer of garbage that the collector finds `after` allocations of
    objects it tracks from now (at once with a threshold of 1); the finalizer's errors are kept."""
    saved = gc.get_threshold()
    if request.param:
        gc.set_threshold(request.param)
    errors = []
    fillers = []

    def arm(action, after=0):
        gc.collect()
        Finalizer(action, errors)
        target = gc.get_threshold()[0] - after
        for _ in range(10 * target):  # a bound, in case an interpreter counts otherwise
            if gc.get_count()[0] >= target:
                break
            fillers.append([])

    arm.errors = errors
    yield arm
    gc.set_threshold(*saved)
    fillers.clear()
    gc.collect()


def test_map_items(flumen, collector):
    entries = {key: f"v{key}" for key in range(5000)}
    values = flumen.Int64StringMap(entries)

    def empty_the_map():
        for key in list(values.keys()):
            del values[key]

    collector(empty_the_map, after=10)
    items = values.items()
    assert items == sorted(entries.items())
    gc.collect()
    assert len(values) == 0 and not collector.errors


def test_popped_object_list_element(flumen, fm, sim, collector):
    port = fm.ServerAdd(HOST, sim.port).PortCreate("trunk-1-1")
    port.Layer2EthIISet().MacSet("00:11:22:33:44:55")
    ppp = port.Layer25PPPoEAdd().PppGet()
    paps = [ppp.AuthProtocolPapAdd() for _ in range(5)]
    listed = flumen.PAPProtocolList(paps)
    collector(listed.clear)
    popped = listed.pop()
    assert popped.this == paps[-1].this
    gc.collect()
    assert len(listed) == 0 and not collector.errors


def test_schedule_group_members(fm, sim, collector):
    port = fm.ServerAdd(HOST, sim.port).PortCreate("trunk-1-1")
    streams = [port.TxStreamAdd() for _ in range(40)]
    group = fm.ScheduleGroupCreate()
    for stream in streams:
        group.MembersAdd(stream)

    def remove_the_second_half():
        for stream in streams[20:]:
            port.TxStreamRemove(stream)

    before = group.MembersGet()
    collector(remove_the_second_half)
    members = group.MembersGet()
    gc.collect()
    assert not collector.errors and group.MembersLengthGet() == 20 and len(members) == 40
    # Each is the object it was when read: alive, or destroyed with the stream.
    assert [repr(member.this) for member in members] == [repr(member.this) for member in before]
    assert sum("(destroyed)" in repr(member.this) for member in members) == 20


@pytest.mark.parametrize("samples", ["CumulativeGet", "IntervalGet"])
def test_result_history_samples(fm, sim, collector, samples):
    port = fm.ServerAdd(HOST, sim.port).PortCreate("trunk-1-1")
    stream = stream_of(port, UNICAST, frames=1000, gap=MS)
    history = stream.ResultHistoryGet()
    history.SamplingIntervalDurationSet(10 * MS)
    stream.Start()
    history.Refresh()
    sim.advance_clock(35 * MS)
    history.Refresh()
    read = getattr(history, samples)
    assert len(read()) == 4

    collector(history.Clear)
    listed = read()
    gc.collect()
    assert len(listed) == 4 and history.CumulativeLengthGet() == 0 and not collector.errors
    for sample in listed:  # the samples that the history held, which died with Clear
        with pytest.raises(ReferenceError):
            sample.PacketCountGet()

