"""Rallyhubs and wireless endpoints from Python, end to end against the
stand-in Rallyhub: connecting, devices, users, locks across connections,
the scenario steps, the common start, device information, stale objects and
the entries' argument errors."""
import time

import pytest

from rallyhub_standin import (  # noqa: F401  (fixtures)
    ETHERNET, IPHONE, PHONE, WIFI, fm, hub, interface_record, link_record, phone, rallyhub)

HOST = "127.0.0.1"
SECOND = 1000000000


# -- connecting ------------------------------------------------------------------


def test_connect_lists_the_rallyhub_and_describes_it(fm, rallyhub, flumen):
    hub = fm.RallyhubAdd(HOST, rallyhub.port, 3 * SECOND)
    assert [h.TimestampGet() > 0 for h in fm.RallyhubGet()] == [True]
    assert isinstance(fm.RallyhubGet(), flumen.RallyhubList)
    info = hub.ServiceInfoGet()
    assert (info.TypeGet(), info.SeriesGet(), info.VersionGet()) == ("Rallyhub", "T310", "2.24.0")
    assert info.ConnectionPortNumberGet() == rallyhub.port
    assert info.ConnectionHostGet() == HOST == info.ConnectionIPAddressGet()
    assert list(info.ManagementIPAddressGet()) == ["127.0.0.1"]
    assert "Timestamp" in hub.DescriptionGet()
    fm.RallyhubRemove(hub)
    assert len(fm.RallyhubGet()) == 0


def test_connect_errors(fm, flumen, rallyhub):
    with pytest.raises(flumen.ConfigError):
        fm.RallyhubAdd(HOST, 65536)
    with pytest.raises(flumen.ConfigError):
        fm.RallyhubAdd(HOST, 0)
    port = rallyhub.port
    rallyhub.stop()
    with pytest.raises(flumen.RallyhubUnreachable) as raised:
        fm.RallyhubAdd(HOST, port, SECOND)
    assert f"{HOST}:{port}" in str(raised.value)
    with pytest.raises(NotImplementedError, match="Flumen_RallyhubAdd"):
        fm.RallyhubAdd(HOST, "9101")


def test_older_daemon_fallbacks(fm, rallyhub):
    rallyhub.hide_command("RHDaemon.GetSeries")
    rallyhub.hide_command("RHDaemon.GetServiceID")
    info = fm.RallyhubAdd(HOST, rallyhub.port).ServiceInfoGet()
    assert info.TypeGet() == "Rallyhub"
    assert info.SeriesGet() == "T300"
    assert info.ServiceIDGet() == "Rallyhub:127.0.0.1"


# -- devices and users -------------------------------------------------------------


def test_devices_are_listed_and_cached(hub, flumen):
    assert list(hub.DeviceIdentifiersGet()) == [PHONE, IPHONE]
    assert hub.DeviceListLengthGet() == 2
    phone = hub.DeviceGet(PHONE)
    assert hub.DeviceGet(PHONE).DeviceIdentifierGet() == phone.DeviceIdentifierGet()
    endpoints = hub.DeviceListGet()
    assert isinstance(endpoints, flumen.WirelessEndpointList)
    assert [e.DeviceIdentifierGet() for e in endpoints] == [PHONE, IPHONE]
    del endpoints[0]
    assert len(hub.DeviceListGet()) == 2
    assert phone.RallyhubGet().TimestampGet() > 0


def test_users_name_every_client_with_an_endpoint(fm, rallyhub, hub):
    hub.DeviceGet(PHONE)
    second = fm.RallyhubAdd(HOST, rallyhub.port)
    second.DeviceGet(IPHONE)
    users = hub.UsersGet()
    assert [u.UUIDGet() for u in users] == [PHONE, IPHONE]
    assert len({u.NameGet() for u in users}) == 1 and "@" in users[0].NameGet()
    first = users[0]
    hub.UsersGet()
    with pytest.raises(ReferenceError):
        first.NameGet()


def test_locks_across_two_connections(fm, rallyhub, phone, flumen):
    other = fm.RallyhubAdd(HOST, rallyhub.port).DeviceGet(PHONE)
    assert phone.StatusGet() == flumen.DeviceStatus_Available
    phone.Lock(True)
    assert (phone.LockGet(), phone.LockIsOwner(), other.LockGet(), other.LockIsOwner()) == (True, True, True, False)
    assert phone.StatusGet() == flumen.DeviceStatus_Reserved
    assert other.LockOwnerGet() == phone.LockOwnerGet() != ""
    with pytest.raises(flumen.ConfigError, match="locked"):
        other.Lock(True)
    assert other.LockTry(True, False) is False
    phone.Lock(False)
    assert other.LockTry(True, False) is True
    assert other.LockIsOwner() and not phone.LockIsOwner()
    with pytest.raises(flumen.ConfigError):
        phone.Lock(False)


def test_a_lock_held_elsewhere(rallyhub, phone, flumen):
    rallyhub.lock_foreign(PHONE, "tester@lab-7")
    assert phone.LockOwnerGet() == "tester@lab-7"
    with pytest.raises(flumen.ConfigError):
        phone.Lock(True)


def test_settings_log_and_codes(rallyhub, phone, flumen):
    phone.HeartbeatIntervalSet(2 * SECOND)
    phone.HeartbeatMaxFailcountSet(5)
    phone.ScenarioDurationSet(30 * SECOND)
    phone.ScenarioHeartbeatIntervalSet(3 * SECOND)
    assert (phone.HeartbeatIntervalGet(), phone.HeartbeatMaxFailcountGet(), phone.ScenarioDurationGet(),
            phone.ScenarioHeartbeatIntervalGet()) == (2 * SECOND, 5, 30 * SECOND, 3 * SECOND)
    assert phone.HeartbeatCountGet() >= 1 and phone.HeartbeatTimestampLastGet() > 0
    phone.Lock(True)
    assert "Locked by" in phone.LogGet()
    phone.LogClear()
    assert phone.LogGet() == ""
    phone.LogLevelSet(flumen.LogLevel_Error)
    assert phone.LogLevelGet() == flumen.LogLevel_Error
    phone.LogLevelSet(7)
    assert phone.LogLevelGet() == flumen.LogLevel_Debug
    assert flumen.ConvertToString(2) == "Warning" and flumen.ConvertLogLevelFromString("wArNiNg") == 2
    with pytest.raises(flumen.ConfigError):
        flumen.ConvertLogLevelFromString("warn")
    with pytest.raises(RuntimeError, match="InvalidEnumException"):
        flumen.ConvertToString(5)
    rallyhub.set_code(PHONE, "state", 600)
    with pytest.raises(RuntimeError, match="DeviceState: 600"):
        phone.StatusGet()
    rallyhub.set_code(PHONE, "os", 0)
    with pytest.raises(RuntimeError, match="OsType: 0"):
        phone.DeviceInfoGet().OsTypeGet()


# -- the scenario ------------------------------------------------------------------------


def test_prepare_async_then_blocking_and_start(rallyhub, hub, phone, flumen):
    with pytest.raises(flumen.ConfigError, match="locked"):
        phone.Prepare()
    phone.Lock(True)
    rallyhub.freeze_clock()
    rallyhub.clear_log()
    phone.PrepareAsync()
    phone.PrepareAsync()
    phone.Prepare()
    assert rallyhub.log_names().count("MobileDevice.Prepare") == 1
    start = phone.Start()
    assert start == rallyhub.clock() + 2 * SECOND
    assert phone.StatusGet() == flumen.DeviceStatus_Starting
    rallyhub.advance_clock(2 * SECOND)
    assert phone.StatusGet() == flumen.DeviceStatus_Running
    rallyhub.advance_clock(10 * SECOND)
    assert phone.StatusGet() == flumen.DeviceStatus_Reserved
    with pytest.raises(flumen.ConfigError, match="not prepared"):
        phone.Start()


def test_common_start_through_the_root(rallyhub, fm, hub, flumen):
    endpoints = hub.DeviceListGet()
    for endpoint in endpoints:
        endpoint.Lock(True)
    fm.WirelessEndpointsPrepareAsync(endpoints)
    fm.WirelessEndpointsPrepare(endpoints)
    rallyhub.set_start_lead(SECOND // 2)
    before = time.time_ns()
    start = fm.WirelessEndpointsStart(endpoints)
    assert before + SECOND // 4 < start < time.time_ns() + SECOND
    assert [e.StatusGet() for e in endpoints] == [flumen.DeviceStatus_Starting] * 2
    with pytest.raises(flumen.ConfigError):
        hub.DevicesStart(endpoints)          # started: no longer prepared
    with pytest.raises(TypeError, match="argument 2"):
        fm.WirelessEndpointsStart(list(endpoints))
    with pytest.raises(ValueError, match="invalid null reference"):
        hub.DevicesStart(None)


def test_stop_needs_the_rallyhubs_stop_command(fm, rallyhub, flumen):
    rallyhub.hide_command("MobileDevice.Stop")
    phone = fm.RallyhubAdd(HOST, rallyhub.port).DeviceGet(PHONE)
    rallyhub.clear_log()
    for stop in (phone.Stop, phone.StopAsync):
        with pytest.raises(flumen.UnsupportedFeature, match="does not support stopping"):
            stop()
    assert rallyhub.log_names() == []


def test_a_held_prepare_times_out_and_the_next_collects_it(rallyhub, phone, flumen):
    phone.Lock(True)
    rallyhub.freeze_clock()
    rallyhub.hold_device(PHONE)
    with pytest.raises(flumen.ResponseTimeout, match="WirelessEndpoint::Prepare"):
        phone.Prepare()                     # 10 s of real waiting
    rallyhub.clear_log()
    phone.PrepareAsync()
    rallyhub.advance_clock(SECOND)          # the agent's next heartbeat answers
    phone.Prepare()
    assert "MobileDevice.Prepare" not in rallyhub.log_names()
    assert "Scenario prepared" in phone.LogGet()


# -- device information ---------------------------------------------------------------


def test_device_information(phone, flumen):
    info = phone.DeviceInfoGet()
    assert (info.BatteryLevelGet(), info.TypeGet(), info.GivenNameGet(), info.OsVersionGet()) == (
        87, "Pixel 8", "Lab phone", "14")
    assert info.OsTypeGet() == flumen.DeviceOsType_Android
    network = info.NetworkInfoGet()
    assert (network.SSIDGet(), network.BSSIDGet(), network.IPv4Get()) == ("flumen-lab", "a4:2b:b0:c1:d2:e3",
                                                                          "10.20.0.15")
    interfaces = network.InterfaceGet()
    assert isinstance(interfaces, flumen.NetworkInterfaceList)
    assert [(i.NameGet(), i.TypeGet()) for i in interfaces] == [
        ("lo", flumen.NetworkInterfaceType_Loopback), ("eth0", flumen.NetworkInterfaceType_Ethernet),
        ("wlan0", flumen.NetworkInterfaceType_WiFi)]
    eth, wlan = interfaces[1], interfaces[2]
    assert (eth.WiFiSsidGet(), eth.WiFiBssidGet(), eth.WiFiRssiGet(), eth.SpeedGet()) == (
        "", "00:00:00:00:00:00", -127, -1)
    assert (wlan.WiFiRssiGet(), wlan.WiFiChannelGet(), wlan.SpeedGet()) == (-52, 36, wlan.WiFiTxRateGet())
    links = wlan.WiFiLinkGet()
    assert [(l.LinkIdGet(), l.FrequencyBandGet(), l.StateGet()) for l in links] == [
        (1, flumen.WiFiBand_Band_5_GHz, flumen.WiFiLinkState_Active),
        (2, flumen.WiFiBand_Band_2_4_GHz, flumen.WiFiLinkState_Idle)]
    assert "NetworkInterface.WiFiLink" in wlan.DescriptionGet()
    assert list(wlan.IPv4Get()) == ["10.20.0.15"]
    assert phone.CapabilityIsSupported("IPv6") and phone.CapabilityIsSupported("Monitor.NetworkInfo")
    assert len(phone.CapabilityListGet()) == 16
    assert phone.CapabilityGetByName("Scenario.Stop").NameGet() == "Scenario.Stop"
    assert [flumen.NetworkInterfaceTypeToString(v) for v in (0, 3, 4, -1)] == ["Unknown", "WiFi", "unknown",
                                                                               "unknown"]


def test_refreshed_interfaces_replace_links_and_keep_their_place(rallyhub, phone, flumen):
    network = phone.DeviceInfoGet().NetworkInfoGet()
    wlan = network.InterfaceGet()[2]
    old_link = wlan.WiFiLinkGet()[0]
    link = link_record(5, {100: -40, 101: 1, 102: 2, 103: 149, 104: 5745, 105: 5000, 106: 2},
                       {100: "sta", 101: "ap"})
    rallyhub.set_interfaces(PHONE, interface_record(WIFI, "wlan0", ["10.9.9.9"], texts={100: "moved", 101: "b-2"},
                                                    links=[link]),
                            interface_record(ETHERNET, "usb0"))
    network.Refresh()
    assert [i.NameGet() for i in network.InterfaceGet()] == ["lo", "eth0", "wlan0", "usb0"]
    assert network.SSIDGet() == "moved"
    assert [l.LinkIdGet() for l in wlan.WiFiLinkGet()] == [5]
    with pytest.raises(ReferenceError):
        old_link.RssiGet()
    # A link without its keys: the refresh fails and changes nothing.
    broken = link_record(6, {100: -40}, {100: "sta", 101: "ap"})
    rallyhub.set_interfaces(PHONE, interface_record(WIFI, "wlan0", texts={100: "other", 101: "b-3"}, links=[broken]))
    with pytest.raises(RuntimeError, match="Malformed reply"):
        network.Refresh()
    assert network.SSIDGet() == "moved" and [l.LinkIdGet() for l in wlan.WiFiLinkGet()] == [5]
    # Every interface carries its SSID and BSSID texts: without one the refresh fails and changes nothing.
    for kind, texts, key in ((WIFI, {100: "other"}, 101), (WIFI, {101: "b-3"}, 100), (ETHERNET, {100: ""}, 101)):
        rallyhub.set_interfaces(PHONE, interface_record(kind, "wlan0", texts=texts))
        with pytest.raises(RuntimeError, match=f"without its text key {key}"):
            network.Refresh()
        assert (network.SSIDGet(), network.BSSIDGet(), wlan.WiFiSsidGet()) == ("moved", "b-2", "moved")


# -- stale objects and argument errors ------------------------------------------------------


def test_destroyed_endpoints_and_borrowed_links(fm, hub, phone, flumen):
    link = phone.DeviceInfoGet().NetworkInfoGet().InterfaceGet()[2].WiFiLinkGet()[0]
    import flumenll._flumen as native
    for _ in range(2):                      # borrowed: refused, destroys nothing
        with pytest.raises(ValueError, match="not owned by Python"):
            native.delete_WiFiLink(link)
    assert link.LinkIdGet() == 1
    hub.DeviceDestroy(phone)
    with pytest.raises(ReferenceError):
        phone.StatusGet()
    iphone = hub.DeviceGet(IPHONE)
    fm.RallyhubRemove(hub)
    for stale in (iphone, hub):
        with pytest.raises(ReferenceError):
            stale.DescriptionGet()


@pytest.mark.parametrize("call, error, text", [
    (lambda p, f: p.Lock(1), TypeError, "in method 'WirelessEndpoint_Lock', argument 2 of type 'bool'"),
    (lambda p, f: p.HeartbeatIntervalSet(2 ** 63), OverflowError,
     "in method 'WirelessEndpoint_HeartbeatIntervalSet', argument 2 of type 'int64_t'"),
    (lambda p, f: p.HeartbeatIntervalSet(1.5), TypeError,
     "in method 'WirelessEndpoint_HeartbeatIntervalSet', argument 2 of type 'int64_t'"),
    (lambda p, f: p.ScenarioDurationSet("10"), TypeError,
     "in method 'WirelessEndpoint_ScenarioDurationSet', argument 2 of type 'std::int64_t'"),
    (lambda p, f: p.LogLevelSet(2 ** 40), OverflowError,
     "in method 'WirelessEndpoint_LogLevelSet', argument 2 of type 'API::LogLevel'"),
    (lambda p, f: p.CapabilityIsSupported(None), ValueError,
     "invalid null reference in method 'WirelessEndpoint_CapabilityIsSupported', argument 2 of type "
     "'std::string const &'"),
    (lambda p, f: p.RallyhubGet().DeviceDestroy(None), ValueError,
     "invalid null reference in method 'Rallyhub_DeviceDestroy', argument 2 of type 'API::WirelessEndpoint &'"),
    (lambda p, f: p.RallyhubGet().DeviceDestroy(p.DeviceInfoGet()), TypeError,
     "in method 'Rallyhub_DeviceDestroy', argument 2 of type 'API::WirelessEndpoint &'"),
    (lambda p, f: f.Rallyhub_TimestampGet(p), TypeError,
     "in method 'Rallyhub_TimestampGet', argument 1 of type 'API::Rallyhub const *'"),
    (lambda p, f: f.WirelessEndpoint_PrepareAsync(None), TypeError,
     "in method 'WirelessEndpoint_PrepareAsync', argument 1 of type 'API::WirelessEndpoint *'"),
    (lambda p, f: f.NetworkInterfaceTypeToString(2 ** 31), OverflowError,
     "in method 'NetworkInterfaceTypeToString', argument 1 of type 'API::NetworkInterfaceType'"),
])
def test_argument_errors(phone, flumen, call, error, text):
    import flumenll._flumen as native
    with pytest.raises(error) as raised:
        call(phone, native if text.startswith(("in method 'Rallyhub_T", "in method 'WirelessEndpoint_P",
                                               "in method 'NetworkInterfaceTypeToString'")) else flumen)
    assert str(raised.value) == text


def test_list_types_offer_their_own_methods(hub, flumen):
    endpoints = hub.DeviceListGet()
    copy = flumen.WirelessEndpointList(list(endpoints))
    copy.push_back(endpoints[0])
    assert len(copy) == 3 and copy.size() == 3
    copy.erase(copy.iterator())
    assert [e.DeviceIdentifierGet() for e in copy] == [IPHONE, PHONE]
    copy.clear()
    assert copy.empty()
    assert [e is None for e in flumen.WirelessEndpointList(2)] == [True, True]
    hubs = flumen.RallyhubList()
    hubs.append(hub)
    assert len(hubs) == 1 and not hasattr(hubs, "empty")
    users = hub.UsersGet()
    assert not hasattr(users, "append") and not users.empty()
    with pytest.raises(ValueError, match="invalid null reference in method 'new_WirelessEndpointList', argument 1"):
        flumen.WirelessEndpointList(None)


@pytest.mark.parametrize("hidden, names, kind, ssid", [
    ((), ["lo", "eth0", "wlan0"], "WiFi", "flumen-lab"),
    (("MobileDevice.NetworkInfoExtendGet",), ["lo", "eth0", "wlan0"], "Unknown", "flumen-lab"),
    (("MobileDevice.NetworkInfoExtendGet", "MobileDevice.NetworkInfoGet"), [""], "Unknown", ""),
])
def test_network_information_falls_back_on_older_rallyhubs(fm, rallyhub, flumen, hidden, names, kind, ssid):
    for command in hidden + ("MobileDevice.CapabilitiesGet", "MobileDevice.GetScenarioHeartbeatInterval"):
        rallyhub.hide_command(command)
    phone = fm.RallyhubAdd(HOST, rallyhub.port).DeviceGet(PHONE)
    network = phone.DeviceInfoGet().NetworkInfoGet()
    interfaces = network.InterfaceGet()
    assert [i.NameGet() for i in interfaces] == names
    assert flumen.NetworkInterfaceTypeToString(interfaces[-1].TypeGet()) == kind
    assert "10.20.0.15" in list(interfaces[-1].IPv4Get())
    assert network.SSIDGet() == ssid
    assert len(phone.CapabilityListGet()) == 15 and not phone.CapabilityIsSupported("IPv6")
    assert phone.ScenarioHeartbeatIntervalGet() == 0


def test_endpoint_entries_stand_in_method_table_order(flumen):
    import flumenll._flumen as native
    record = next(c for c in native._binding_table["classes"] if c["name"] == "WirelessEndpoint")
    entries = [entry for _, entry in record["methods"]]
    middle = ["ProtocolHttpClientAdd", "ProtocolHttpClientGet", "ProtocolHttpClientRemove"] + [
        f"{kind}{step}" for kind in ("RxTriggerBasic", "RxLatencyBasic", "RxLatencyDistribution", "TxStream")
        for step in ("Add", "Get", "Remove")] + ["Prepare"]
    start = entries.index("WirelessEndpoint_ProtocolHttpClientAdd")
    assert entries[start:start + len(middle)] == ["WirelessEndpoint_" + name for name in middle]
    assert entries[-1] == "WirelessEndpoint_ScenarioHeartbeatIntervalSet"
