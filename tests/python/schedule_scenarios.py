"""Scenarios with schedules of the test owner, each run in a process of its
own by test_schedules.py: the module `_flumen_scheduletest` stands in for
`_flumen` there (the two cannot share a process), so `flumen` below has the
root, the schedules and the class TestScheduleOwner.

    python3 schedule_scenarios.py BUILD_DIR SIMSERVER_PORT SCENARIO

The server's clock must be frozen. Exit status 0: the scenario held."""
import sys

BUILD_DIR, PORT, SCENARIO = sys.argv[1], int(sys.argv[2]), sys.argv[3]
sys.path[:0] = [f"{BUILD_DIR}/python", f"{BUILD_DIR}/python-tests"]

import _flumen_scheduletest as native  # noqa: E402

sys.modules["flumenll._flumen"] = native
from flumenll import flumen  # noqa: E402

import wire  # noqa: E402
from wire import i64, lst  # noqa: E402

HOST = "127.0.0.1"
MS = 10 ** 6
control = wire.Connection(HOST, PORT, timeout=10)


def state(schedule):
    answer = control.call("Sim.GetScheduleState", lst(i64(native.ScheduleRemoteIdGet(schedule))))
    text, fired, _ = (field.elements[0] for field in answer.elements)
    return text.decode(), fired


def advance(nanoseconds):
    control.call("Sim.AdvanceClock", lst(i64(nanoseconds)))


def log_names():
    return [entry.elements[0].elements[0].decode() for entry in control.call("Sim.GetLog").elements]


def raises(kind, call, text=""):
    try:
        call()
    except kind as error:
        assert text in str(error), f"{text!r} not in {error!r}"
        return
    raise AssertionError(f"{call} raised no {kind.__name__}")


def fire_after_the_wait(owner):
    first, second = owner.ScheduleAdd(), owner.ScheduleAdd()
    schedules = owner.ScheduleGet()
    assert len(schedules) == 2 and type(schedules[0]) is flumen.Schedule
    assert first.InitialTimeToWaitGet() == 0
    first.InitialTimeToWaitSet(5 * MS)
    second.InitialTimeToWaitSet(-1)
    assert (first.InitialTimeToWaitGet(), second.InitialTimeToWaitGet()) == (5 * MS, -1)
    assert "InitialTimeToWait" in first.DescriptionGet()

    owner.ScheduleStart()
    assert state(first) == ("started", 0)
    assert state(second) == ("fired", 1)  # no wait
    advance(5 * MS)
    assert state(first) == ("fired", 1)
    first.Start()
    first.Stop()
    advance(10 * MS)
    assert state(first) == ("stopped", 1)
    assert log_names().count("Schedule.Start") == 3


def group_and_root(owner):
    early, late = owner.ScheduleAdd(), owner.ScheduleAdd()
    late.InitialTimeToWaitSet(2 * MS)
    fm = flumen.FM()
    group = fm.ScheduleGroupCreate()
    for schedule in (early, late):
        group.MembersAdd(schedule)
    # Commanded, but neither listed nor counted.
    assert group.MembersGet() == () and group.MembersLengthGet() == 0
    group.Prepare()
    assert state(early) == ("prepared", 0)
    group.Start()
    advance(1 * MS)
    assert (state(early), state(late)) == (("fired", 1), ("started", 0))
    group.Stop()
    advance(5 * MS)
    assert state(late) == ("stopped", 0)
    assert log_names().count("ScheduleGroup.Start") == 1

    fm.SchedulesStart(owner.ScheduleGet())
    advance(2 * MS)
    assert (state(early), state(late)) == (("fired", 2), ("fired", 1))
    fm.SchedulesStop(owner.ScheduleGet())
    assert log_names().count("Schedule.Stop") == 2


def removed_schedules_are_gone(owner):
    kept, removed = owner.ScheduleAdd(), owner.ScheduleAdd()
    listed = owner.ScheduleGet()
    group = flumen.FM().ScheduleGroupCreate()
    group.MembersAdd(removed)
    owner.ScheduleRemove(removed)
    for use in (removed.Start, lambda: listed[1].Start(), lambda: owner.ScheduleRemove(removed),
                lambda: flumen.FM().SchedulesStart(listed)):
        raises(ReferenceError, use, "Schedule")
    assert len(owner.ScheduleGet()) == 1
    group.Prepare()  # the removed member left the group
    kept.Start()  # answered on the owner's connection after the unanswered destroy
    assert "Schedule.Destroy" in log_names()
    raises(ValueError, lambda: owner.ScheduleRemove(None),
           "invalid null reference in method 'SchedulableObject_ScheduleRemove', argument 2 of type "
           "'API::Schedule &'")
    owner.ScheduleRemoveAll()
    raises(ReferenceError, kept.Start, "Schedule")


def python_owns_no_owner(owner):
    for entry in ("delete_SchedulableObject", "delete_GroupSchedulableObject"):
        raises(Exception, lambda: getattr(native, entry)(owner))
    owner.ScheduleAdd().Start()
    raises(TypeError, lambda: flumen.Schedule.Start(owner),
           "in method 'Schedule_Start', argument 1 of type 'API::Schedule *'")


SCENARIOS = {f.__name__: f for f in (fire_after_the_wait, group_and_root, removed_schedules_are_gone,
                                     python_owns_no_owner)}

if __name__ == "__main__":
    test_owner = flumen.TestScheduleOwner.Make(HOST, PORT)
    try:
        SCENARIOS[SCENARIO](test_owner)
    finally:
        native.TestScheduleOwnersRelease()
    print("held")
