"""Network-information monitors from Python, end to end against the stand-in
Rallyhub: sampling over a scenario on the stand-in's clock, refreshing through
the device information and in a batch, the lookups, the lists, stale objects
and the entries' argument errors."""
import pytest

from rallyhub_standin import PHONE, WIFI, interface_record, fm, hub, phone, rallyhub  # noqa: F401  (fixtures)

HOST = "127.0.0.1"
SECOND = 1000000000


def freeze_on_a_whole_second(rallyhub):
    """Freezes the stand-in's clock and moves it to the next whole second, where monitors stamp their samples."""
    rallyhub.freeze_clock()
    rallyhub.advance_clock(SECOND - rallyhub.clock() % SECOND)


def names(interfaces):
    return [interface.NameGet() for interface in interfaces]


def test_a_monitor_samples_over_a_scenario(rallyhub, phone, flumen):
    device = phone.DeviceInfoGet()
    freeze_on_a_whole_second(rallyhub)
    monitor = device.NetworkInfoMonitorAdd()
    history = monitor.ResultHistoryGet()
    assert history.IntervalGet() == ()
    assert history.RefreshTimestampGet() == 0
    assert history.SamplingIntervalDurationGet() == SECOND

    phone.Lock(True)
    phone.Prepare()
    phone.Start()
    rallyhub.advance_clock(2 * SECOND)
    before = names(device.NetworkInfoGet().InterfaceGet())
    rallyhub.set_interfaces(PHONE, interface_record(WIFI, "wlan1", ["10.9.9.9"]))
    rallyhub.advance_clock(SECOND + SECOND // 2)
    device.Refresh()                       # the network information, then every monitor

    samples = history.IntervalGet()
    assert isinstance(samples, tuple)
    stamps = [sample.TimestampGet() for sample in samples]
    assert len(stamps) == 4 and all(stamp % SECOND == 0 for stamp in stamps)
    assert [b - a for a, b in zip(stamps, stamps[1:])] == [SECOND] * 3
    assert [names(sample.InterfaceGet()) for sample in samples] == [before, before, ["wlan1"], ["wlan1"]]
    assert isinstance(samples[0].InterfaceGet(), flumen.NetworkInterfaceList)
    assert samples[0].IntervalDurationGet() == SECOND
    assert history.RefreshTimestampGet() == rallyhub.clock()

    # The agent answers its whole buffer again: known samples come back, the running one is updated.
    rallyhub.advance_clock(SECOND)
    history.Refresh()
    assert [s.TimestampGet() for s in history.IntervalGet()] == stamps + [stamps[-1] + SECOND]
    assert history.IntervalGet()[3].TimestampGet() == samples[3].TimestampGet()

    # Lookups.
    assert history.IntervalLatestGet().TimestampGet() == stamps[3]
    assert history.IntervalGetByTime(stamps[1]).TimestampGet() == stamps[1]
    assert history.IntervalGetByIndex(0).TimestampGet() == stamps[0]
    with pytest.raises(flumen.ConfigError):
        history.IntervalGetByTime(stamps[1] + 1)
    with pytest.raises(flumen.ConfigError):
        history.IntervalGetByIndex(5)
    with pytest.raises(OverflowError, match="argument 2 of type 'size_t'"):
        history.IntervalGetByIndex(-1)
    assert "Sampling.IntervalDuration" in monitor.DescriptionGet()


def test_cleared_samples_and_removed_monitors_are_stale(rallyhub, phone, flumen):
    device = phone.DeviceInfoGet()
    freeze_on_a_whole_second(rallyhub)
    monitor = device.NetworkInfoMonitorAdd()
    history = monitor.ResultHistoryGet()
    rallyhub.advance_clock(2 * SECOND)
    history.Refresh()
    # A refresh brings the running sample again: its interfaces are updated in
    # place, and their former Wi-Fi links die.
    running = history.IntervalGetByIndex(2)
    wlan = running.InterfaceGet()[2]
    link = wlan.WiFiLinkGet()[0]
    history.Refresh()
    assert history.IntervalLengthGet() == 3 and wlan.NameGet() == "wlan0"
    assert len(wlan.WiFiLinkGet()) == 2
    with pytest.raises(ReferenceError):
        link.RssiGet()
    sample = history.IntervalGetByIndex(0)
    interface = sample.InterfaceGet()[0]
    history.Clear()
    assert history.IntervalLengthGet() == 0
    for stale in (sample.TimestampGet, interface.NameGet):
        with pytest.raises(ReferenceError):
            stale()
    with pytest.raises(flumen.ConfigError):
        history.IntervalLatestGet()

    history.Refresh()
    sample = history.IntervalGetByIndex(0)
    history.SamplingIntervalDurationSet(2 * SECOND)
    assert history.IntervalLengthGet() == 0
    assert history.SamplingIntervalDurationGet() == 2 * SECOND
    with pytest.raises(ReferenceError):
        sample.InterfaceGet()

    device.NetworkInfoMonitorRemove(monitor)
    with pytest.raises(ReferenceError):
        history.IntervalLengthGet()
    with pytest.raises(ReferenceError):
        monitor.ResultHistoryGet()
    assert len(device.NetworkInfoMonitorGet()) == 0


def test_monitors_refresh_together_in_one_batch(rallyhub, fm, phone, flumen):
    device = phone.DeviceInfoGet()
    freeze_on_a_whole_second(rallyhub)
    histories = [device.NetworkInfoMonitorAdd().ResultHistoryGet() for _ in range(2)]
    rallyhub.advance_clock(SECOND)
    rallyhub.clear_log()
    results = flumen.AbstractRefreshableResultList()
    for history in histories:
        results.append(history)
    fm.ResultsRefresh(results)
    assert rallyhub.log_names() == ["MobileDevice.NetworkInfoMonitorHistoryGet/Batch"]
    assert [h.IntervalLengthGet() for h in histories] == [2, 2]


def test_the_monitor_list(phone, flumen):
    device = phone.DeviceInfoGet()
    monitors = device.NetworkInfoMonitorGet()
    assert isinstance(monitors, flumen.NetworkInfoMonitorList)
    assert len(monitors) == 0 and not monitors
    first, second = device.NetworkInfoMonitorAdd(), device.NetworkInfoMonitorAdd()
    monitors = device.NetworkInfoMonitorGet()
    assert [m.ResultHistoryGet().this for m in monitors] == [first.ResultHistoryGet().this,
                                                             second.ResultHistoryGet().this]
    del monitors[0]
    assert len(device.NetworkInfoMonitorGet()) == 2
    samples = flumen.NetworkInfoMonitorResultList(first.ResultHistoryGet().IntervalGet())
    assert len(samples) == 0


def test_argument_errors(phone, flumen):
    device = phone.DeviceInfoGet()
    history = device.NetworkInfoMonitorAdd().ResultHistoryGet()
    remove = "DeviceInfo_NetworkInfoMonitorRemove', argument 2 of type 'API::NetworkInfoMonitor &'"
    with pytest.raises(ValueError, match="invalid null reference in method '" + remove):
        device.NetworkInfoMonitorRemove(None)
    with pytest.raises(TypeError, match="in method '" + remove):
        device.NetworkInfoMonitorRemove(device)
    setter = "in method 'NetworkInfoMonitorResultHistory_SamplingIntervalDurationSet', argument 2 of type 'int64_t'"
    with pytest.raises(TypeError, match=setter):
        history.SamplingIntervalDurationSet("1")
    with pytest.raises(OverflowError, match=setter):
        history.SamplingIntervalDurationSet(2**63)
    with pytest.raises(TypeError, match="argument 2 of type 'std::int64_t'"):
        history.IntervalGetByTime(1.5)
