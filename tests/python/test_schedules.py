"""Schedules and schedule groups from Python, end to end against two
flumen-simserver instances on frozen clocks: a group of streams on both
servers with their traffic; the group's refusals, overload and argument
texts; the status texts; the lists; schedules of the test owner (in
processes of their own, see schedule_scenarios.py); and a process that ends
with live groups."""
import pathlib
import subprocess
import sys
import textwrap

import pytest

from simserver import SimServer, shared_simserver, _module_simserver  # noqa: F401  (fixtures)

HOST = "127.0.0.1"
MS = 10 ** 6
UNICAST = "02 00 00 00 00 02 02 00 00 00 00 01 88 b5"
NOT_PREPARED = "You must prepare the ScheduleGroup before trying to start it"


@pytest.fixture(scope="module")
def _second_module_simserver(build_dir):
    with SimServer(build_dir) as server:
        yield server


@pytest.fixture
def sims(shared_simserver, _second_module_simserver):
    _second_module_simserver.reset()
    for sim in (shared_simserver, _second_module_simserver):
        sim.freeze_clock()
        sim.clear_log()
    return shared_simserver, _second_module_simserver


@pytest.fixture
def group(fm):
    return fm.ScheduleGroupCreate()


def stream_on(fm, sim, frames=5, gap=MS):
    server = fm.ServerAdd(HOST, sim.port)
    stream = server.PortCreate("trunk-1-1").TxStreamAdd()
    stream.FrameAdd().BytesSet(UNICAST)
    stream.NumberOfFramesSet(frames)
    stream.InterFrameGapSet(gap)
    return stream


def sent(stream):
    result = stream.ResultGet()
    result.Refresh()
    return result.PacketCountGet()


def test_a_group_runs_streams_on_two_servers_together(fm, group, sims, flumen):
    streams = [stream_on(fm, sim, frames=5 + i) for i, sim in enumerate(sims)]
    for stream in streams:
        group.MembersAdd(stream)
    assert group.MembersLengthGet() == 2
    assert {m.DescriptionGet() for m in group.MembersGet()} == {s.DescriptionGet() for s in streams}

    group.Prepare()
    group.Start()
    assert group.StatusGet() == flumen.ScheduleGroupStatus_Started
    for sim in sims:
        assert sim.log_names().count("ScheduleGroup.Start") == 1
        sim.advance_clock(20 * MS)
    assert [sent(stream) for stream in streams] == [5, 6]

    group.Stop()
    assert group.StatusGet() == flumen.ScheduleGroupStatus_Stopped
    for sim in sims:
        assert [n for n in sim.log_names() if n.startswith("ScheduleGroup.")] == [
            "ScheduleGroup.Prepare", "ScheduleGroup.Start", "ScheduleGroup.Stop"]


def test_a_stopped_group_stops_the_traffic_on_every_server(fm, group, sims):
    streams = [stream_on(fm, sim, frames=100) for sim in sims]
    for stream in streams:
        group.MembersAdd(stream)
    group.Prepare()
    group.Start()
    for sim in sims:
        sim.advance_clock(3 * MS)
    group.Stop()
    for sim in sims:
        sim.advance_clock(50 * MS)
    assert [sent(stream) for stream in streams] == [4, 4]


def test_steps_out_of_turn_raise_config_error_and_send_nothing(fm, group, sims, flumen):
    stream = stream_on(fm, sims[0])
    for step in (group.Start, group.Stop):
        with pytest.raises(flumen.ConfigError, match=NOT_PREPARED):
            step()
    group.MembersAdd(stream)
    group.Prepare()
    group.Start()
    with pytest.raises(flumen.ConfigError, match=NOT_PREPARED):
        group.MembersAdd(stream)
    group.MembersClear()
    assert group.StatusGet() == flumen.ScheduleGroupStatus_Started
    assert sims[0].log_names().count("ScheduleGroup.Start") == 1


def test_a_server_that_refuses_a_step_leaves_the_status(fm, group, sims, flumen):
    group.MembersAdd(stream_on(fm, sims[0]))
    sims[0].fail_next("ScheduleGroup.Prepare", ["DomainError", "ConfigError", "InvalidConfig"], "refused")
    with pytest.raises(flumen.ConfigError, match="refused"):
        group.Prepare()
    assert group.StatusGet() == flumen.ScheduleGroupStatus_Configuration


def test_member_arguments_are_checked_by_overload(group):
    add_forms = ["API::ScheduleGroup::MembersAdd(API::Schedule &)", "API::ScheduleGroup::MembersAdd(API::HTTPClient &)",
                 "API::ScheduleGroup::MembersAdd(API::Stream &)"]
    remove_forms = [f.replace("MembersAdd", "MembersRemove") for f in add_forms] + [
        "API::ScheduleGroup::MembersRemove(API::GroupSchedulableObject &)"]
    for entry, forms in (("MembersAdd", add_forms), ("MembersRemove", remove_forms)):
        with pytest.raises(NotImplementedError) as raised:
            getattr(group, entry)(7)
        text = str(raised.value)
        assert f"'ScheduleGroup_{entry}'" in text
        assert [line.strip() for line in text.splitlines()[2:] if line.strip()] == forms
        with pytest.raises(ValueError) as raised:
            getattr(group, entry)(None)
        assert str(raised.value) == (f"invalid null reference in method 'ScheduleGroup_{entry}', "
                                     "argument 2 of type 'API::Schedule &'")


def test_a_stream_is_no_group_schedulable_object_for_python(fm, group, sims, flumen):
    stream = stream_on(fm, sims[0])
    for entry, args in (("SetScheduleGroup", (group,)), ("UnsetScheduleGroup", ())):
        with pytest.raises(TypeError, match=f"in method 'GroupSchedulableObject_{entry}', argument 1 of type "
                                            r"'API::GroupSchedulableObject \*'"):
            getattr(flumen.GroupSchedulableObject, entry)(stream, *args)


@pytest.mark.parametrize("status, text", [(0, "configure"), (1, "prepared"), (2, "started"), (3, "stopped"),
                                          (4, "error")])
def test_status_texts(flumen, status, text):
    assert flumen.ConvertScheduleGroupStatusToString(status) == text


def test_status_texts_refuse_other_values(flumen):
    with pytest.raises(RuntimeError) as raised:
        flumen.ConvertScheduleGroupStatusToString(7)
    assert str(raised.value).startswith("API::InvalidEnumException<API::ScheduleGroupStatus>: ")
    assert str(raised.value).endswith("\tInvalidEnumException\tAPI::ScheduleGroupStatus: 7")
    with pytest.raises(OverflowError, match="in method 'ConvertScheduleGroupStatusToString', argument 1 of type "
                                            "'API::ScheduleGroupStatus'"):
        flumen.ConvertScheduleGroupStatusToString(2 ** 40)


def test_lists_of_schedules_and_groups(fm, flumen):
    groups = fm.ScheduleGroupGet()
    before = len(groups)
    group = fm.ScheduleGroupCreate()
    groups = fm.ScheduleGroupGet()
    assert len(groups) == before + 1 and groups[before].StatusGet() == 0
    assert not hasattr(flumen.ScheduleList(), "append")
    groups.append(group)
    assert len(groups) == before + 2
    for empty in (flumen.ScheduleList(), flumen.ScheduleGroupList()):
        with pytest.raises(IndexError, match="index out of range"):
            empty[0]


def test_root_refuses_empty_entries_before_sending(fm, sims, flumen):
    fm.ServerAdd(HOST, sims[0].port)
    sims[0].clear_log()
    for operation in (fm.SchedulesStart, fm.SchedulesStop):
        with pytest.raises(flumen.ConfigError, match="entry 0 is null"):
            operation(flumen.ScheduleList(1))
        with pytest.raises(TypeError, match="argument 2 of type 'std::vector< API::Schedule \\*,std::allocator< "
                                            "API::Schedule \\* > > const &'"):
            operation([])
    assert sims[0].log_names() == []


# ---- schedules of the test owner ----------------------------------------------


@pytest.mark.parametrize("scenario", ["fire_after_the_wait", "group_and_root", "removed_schedules_are_gone",
                                      "python_owns_no_owner"])
def test_schedules_of_the_test_owner(build_dir, sims, scenario):
    script = pathlib.Path(__file__).with_name("schedule_scenarios.py")
    run = subprocess.run([sys.executable, str(script), str(build_dir), str(sims[0].port), scenario],
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout == "held\n"
    assert "Leaks detected" not in run.stderr


def test_a_process_ends_cleanly_with_live_groups_and_members(build_dir, sims):
    script = textwrap.dedent(f"""
        import sys
        sys.path.insert(0, {str(build_dir / "python")!r})
        from flumenll import flumen
        fm = flumen.FM()
        port = fm.ServerAdd("{HOST}", {sims[0].port}).PortCreate("trunk-1-1")
        group = fm.ScheduleGroupCreate()
        for _ in range(2):
            group.MembersAdd(port.TxStreamAdd())
        group.Prepare()
        print("left")
    """)
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    assert run.stdout == "left\n"
    assert "Leaks detected" not in run.stderr


def test_groups_die_with_the_root(build_dir, sims):
    script = textwrap.dedent(f"""
        import sys
        sys.path.insert(0, {str(build_dir / "python")!r})
        from flumenll import flumen
        fm = flumen.FM()
        port = fm.ServerAdd("{HOST}", {sims[0].port}).PortCreate("trunk-1-1")
        group = fm.ScheduleGroupCreate()
        group.MembersAdd(port.TxStreamAdd())
        groups = fm.ScheduleGroupGet()
        flumen.Flumen.DestroyInstance()
        for use in (group.StatusGet, lambda: groups[0].Prepare()):
            try:
                use()
            except ReferenceError as error:
                assert "ScheduleGroup" in str(error), error
            else:
                raise AssertionError("no ReferenceError")
        print("gone")
    """)
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    assert run.stdout == "gone\n"


@pytest.mark.parametrize("entry, const", [("Prepare", ""), ("MembersClear", ""), ("StatusGet", "const "),
                                         ("MembersGet", "const "), ("MembersLengthGet", "const ")])
def test_none_is_no_group(flumen, entry, const):
    with pytest.raises(TypeError) as raised:
        getattr(flumen.ScheduleGroup, entry)(None)
    assert str(raised.value) == f"in method 'ScheduleGroup_{entry}', argument 1 of type 'API::ScheduleGroup {const}*'"
