"""The traffic of wireless endpoints from Python, end to end against the stand-in
Rallyhub: a stream from the phone to the iPhone carried on the stand-in's
clock, the entries' argument and error texts, the lists, and objects that
their endpoint or stream let go."""
import pytest

from rallyhub_standin import IPHONE, PHONE, fm, hub, phone, iphone, rallyhub  # noqa: F401  (fixtures)

HOST = "127.0.0.1"
SECOND = 1000000000
IPHONE_ADDRESS = "10.20.0.16"
PHONE_ADDRESS = "10.20.0.15"
INVALID_CONFIG = "Corvane::Communication::InvalidConfig: InvalidConfig"


@pytest.fixture
def stream(phone):
    return phone.TxStreamAdd()


def run_scenario(flumen, hub, *endpoints):
    """Locks, prepares and starts the endpoints together; returns the start time on the Rallyhub's clock."""
    for endpoint in endpoints:
        endpoint.Lock(True)
    chosen = flumen.WirelessEndpointList(list(endpoints))
    hub.DevicesPrepare(chosen)
    return hub.DevicesStart(chosen)


# -- the traffic --------------------------------------------------------------------


def test_a_stream_sends_its_frames_on_the_clock(rallyhub, fm, hub, phone, iphone, stream, flumen):
    frame = stream.FrameAdd()
    frame.PayloadSet("00" * 58)
    stream.DestinationAddressSet(IPHONE_ADDRESS)
    stream.SourcePortSet(4000)
    stream.DestinationPortSet(5000)
    stream.NumberOfFramesSet(10)
    stream.InterFrameGapSet(SECOND // 10)
    stream.InitialTimeToWaitSet(SECOND // 2)
    rallyhub.freeze_clock()
    start = run_scenario(flumen, hub, phone, iphone)
    rallyhub.advance_clock(start - rallyhub.clock() + SECOND // 2 + 3 * SECOND // 10)
    snapshot = stream.ResultGet()
    frame_snapshot = frame.ResultGet()
    hub.ResultsRefreshAll()
    # The stream's refresh replaced its snapshot: ask again.
    snapshot = stream.ResultGet()
    assert snapshot.PacketCountGet() == 4
    assert snapshot.ByteCountGet() == 4 * 100
    assert snapshot.TimestampFirstGet() == start + SECOND // 2
    assert frame_snapshot.PacketCountGet() == 4
    rallyhub.advance_clock(10 * SECOND)
    hub.ResultsRefreshAll()
    assert stream.ResultGet().PacketCountGet() == 10
    assert frame.ResultGet().PacketCountGet() == 10
    history = stream.ResultHistoryGet()
    assert history.CumulativeGet()[-1].PacketCountGet() == 10

    # The endpoint's own clear restarts its counting.
    phone.ResultClear()
    hub.ResultsRefreshAll()
    assert stream.ResultGet().PacketCountGet() == 0


def test_triggers_count_what_passes_their_filter(rallyhub, hub, phone, iphone, stream, flumen):
    stream.FrameAdd().PayloadSet("00" * 58)
    stream.DestinationAddressSet(IPHONE_ADDRESS)
    stream.SourcePortSet(4000)
    stream.DestinationPortSet(5000)
    stream.NumberOfFramesSet(1000000000000)
    stream.InterFrameGapSet(1)
    everything = iphone.RxTriggerBasicAdd()
    matching = iphone.RxTriggerBasicAdd()
    matching.FilterSourceAddressSet(PHONE_ADDRESS)
    matching.FilterUdpSourcePortSet(4000)
    matching.FilterUdpDestinationPortSet(5000)
    other_port = iphone.RxTriggerBasicAdd()
    other_port.FilterUdpDestinationPortSet(5001)
    short = iphone.RxTriggerBasicAdd()
    short.DurationSet(SECOND)
    on_sender = phone.RxTriggerBasicAdd()
    rallyhub.freeze_clock()
    start = run_scenario(flumen, hub, phone, iphone)
    rallyhub.advance_clock(start - rallyhub.clock() + 5 * SECOND)
    results = [t.ResultGet() for t in (everything, matching, other_port, short, on_sender)]
    hub.ResultsRefreshAll()
    assert [r.PacketCountGet() for r in results] == [5 * SECOND + 1, 5 * SECOND + 1, 0, SECOND, 0]
    assert results[0].ByteCountGet() == (5 * SECOND + 1) * 100
    # Both sides count on the one clock: what was sent arrived.
    assert stream.ResultGet().PacketCountGet() == results[0].PacketCountGet()
    assert matching.FilterGet() == f" ip src {PHONE_ADDRESS} && udp src 4000 && udp dst 5000"
    assert everything.DurationGet() == 10 * SECOND    # the scenario's
    history = matching.ResultHistoryGet()
    assert history.CumulativeGet()[-1].PacketCountGet() == 5 * SECOND + 1
    matching.ResultClear()
    with pytest.raises(flumen.DomainError, match="PacketCount is unavailable"):
        results[1].PacketCountGet()
    hub.ResultsRefreshAll()
    assert results[1].PacketCountGet() == 0


def test_trigger_settings_and_their_errors(rallyhub, iphone, flumen):
    trigger = iphone.RxTriggerBasicAdd()
    assert trigger.FilterGet() == " ip src  && udp src 4096 && udp dst 4096"
    rallyhub.clear_log()
    assert trigger.FilterUdpSourcePortGet() == 4096
    assert rallyhub.log_names() == []
    for setter in (trigger.FilterUdpDestinationPortSet, trigger.FilterUdpSourcePortSet, trigger.DurationSet):
        with pytest.raises(RuntimeError) as raised:
            setter(0)
        assert str(raised.value) == INVALID_CONFIG
    assert rallyhub.log_names() == []
    fresh = iphone.RxTriggerBasicAdd()
    rallyhub.answer_zero("Trigger.GetDuration")
    with pytest.raises(RuntimeError) as raised:
        fresh.DurationGet()
    assert str(raised.value) == INVALID_CONFIG
    assert fresh.DurationGet() == 10 * SECOND
    cases = [
        (trigger.FilterUdpSourcePortSet, 2147483648, OverflowError,
         "in method 'TriggerBasicMobile_FilterUdpSourcePortSet', argument 2 of type 'int32_t'"),
        (trigger.FilterUdpSourcePortSet, "1", TypeError,
         "in method 'TriggerBasicMobile_FilterUdpSourcePortSet', argument 2 of type 'int32_t'"),
        (trigger.DurationSet, 1.5, TypeError, "in method 'TriggerBasicMobile_DurationSet', argument 2 of type 'std::int64_t'"),
        (trigger.FilterSourceAddressSet, None, ValueError,
         "invalid null reference in method 'TriggerBasicMobile_FilterSourceAddressSet', argument 2 of type "
         "'std::string const &'"),
    ]
    for call, argument, error, text in cases:
        with pytest.raises(error) as raised:
            call(argument)
        assert str(raised.value) == text
    flumen._flumen.Rx_FilterSet(trigger, "ip src 1.1.1.1")
    assert flumen._flumen.Rx_FilterGet(trigger) == trigger.FilterGet()
    assert "Filter.Udp.SourcePort" in trigger.DescriptionGet()
    triggers = flumen.TriggerBasicMobileList()
    assert triggers.empty() and triggers.size() == 0 == len(triggers)
    assert len(iphone.RxTriggerBasicGet()) == 2
    snapshot = trigger.ResultGet()
    iphone.RxTriggerBasicRemove(trigger)
    with pytest.raises(ReferenceError):
        snapshot.PacketCountGet()
    with pytest.raises(ReferenceError):
        trigger.FilterGet()


def test_latency_receivers_measure_time_stamped_frames(rallyhub, hub, phone, iphone, stream, flumen):
    frame = stream.FrameAdd()
    frame.PayloadSet("00" * 58)
    stream.DestinationAddressSet(IPHONE_ADDRESS)
    stream.SourcePortSet(4000)
    stream.DestinationPortSet(5000)
    stream.NumberOfFramesSet(11)
    stream.InterFrameGapSet(SECOND // 10)
    basic = iphone.RxLatencyBasicAdd()
    basic.FilterUdpDestinationPortSet(5000)
    distribution = iphone.RxLatencyDistributionAdd()
    distribution.RangeSet(0, 4000000)
    untagged = iphone.RxLatencyBasicAdd()
    rallyhub.freeze_clock()
    start = run_scenario(flumen, hub, phone, iphone)
    rallyhub.advance_clock(start - rallyhub.clock() + 2 * SECOND)
    # Without the time tag every frame is invalid.
    snapshot = untagged.ResultGet()
    assert (snapshot.PacketCountGet(), snapshot.PacketCountInvalidGet()) == (11, 11)
    basic.ResultClear()
    distribution.ResultClear()
    frame.FrameTagTimeGet().Enable(True)
    rallyhub.advance_clock(2 * SECOND)
    # Nothing more was sent: the counts start anew at the clear.
    assert basic.ResultGet().PacketCountGet() == 0
    basic.ResultClear()
    distribution.ResultClear()
    stream.ResultClear()
    hub.ResultsRefreshAll()

    # A fresh scenario with the tag on.
    rallyhub.advance_clock(20 * SECOND)
    start = run_scenario(flumen, hub, phone, iphone)
    rallyhub.advance_clock(start - rallyhub.clock() + 2 * SECOND)
    hub.ResultsRefreshAll()
    figures = basic.ResultGet()
    assert figures.PacketCountGet() == 11
    assert (figures.LatencyMinimumGet(), figures.LatencyMaximumGet()) == (1900000, 2100000)
    assert figures.LatencyAverageGet() == (6 * 1900000 + 5 * 2100000) // 11
    first = distribution.ResultGet()
    second = distribution.ResultGet()
    # The earlier snapshot lives on while Python holds it.
    assert first.PacketCountGet() == second.PacketCountGet() == 11
    buckets = list(second.PacketCountBucketsGet())
    assert second.BucketCountGet() == len(buckets) == 1000
    assert buckets[1900000 // 4000] == 6 and buckets[2100000 // 4000] == 5
    assert distribution.BucketWidthGet() == 4000
    assert distribution.BucketCountGet() == 1000


def test_latency_receiver_settings_and_errors(rallyhub, iphone, flumen):
    basic = iphone.RxLatencyBasicAdd()
    distribution = iphone.RxLatencyDistributionAdd()
    pair = distribution.RangeGet()
    assert isinstance(pair, flumen.Int64Pair) and (pair.first, pair.second) == (0, SECOND)
    distribution.RangeSet(0, 5 * SECOND)
    rallyhub.clear_log()
    assert (distribution.RangeMinimumGet(), distribution.RangeMaximumGet()) == (0, 5 * SECOND)
    assert rallyhub.log_names() == []
    with pytest.raises(flumen.ConfigError, match="LAT001"):
        distribution.RangeSet(7, 3)
    assert distribution.RangeMaximumGet() == 5 * SECOND
    with pytest.raises(TypeError) as raised:
        distribution.RangeSet(pair, 5)
    assert str(raised.value) == "in method 'LatencyDistributionMobile_RangeSet', argument 2 of type 'int64_t'"
    with pytest.raises(TypeError):
        distribution.RangeSet(pair)
    for receiver in (basic, distribution):
        for setter in (receiver.FilterUdpSourcePortSet, receiver.FilterUdpDestinationPortSet, receiver.DurationSet):
            with pytest.raises(RuntimeError) as raised:
                setter(0)
            assert str(raised.value) == INVALID_CONFIG
        receiver.DurationSet(10 * SECOND)
        rallyhub.clear_log()
        assert receiver.DurationGet() == 10 * SECOND
        assert rallyhub.log_names() == []
        receiver.FilterSourceAddressSet("10.8.1.2")
        receiver.FilterUdpSourcePortSet(4096)
        receiver.FilterUdpDestinationPortSet(4096)
        receiver.FilterSet("anything")
        assert receiver.FilterGet() == " ip src 10.8.1.2 && udp src 4096 && udp dst 4096"
    rallyhub.answer_zero("Latency.Basic.GetFilterSourceUdpPort")
    fresh = iphone.RxLatencyBasicAdd()
    with pytest.raises(RuntimeError) as raised:
        fresh.FilterUdpSourcePortGet()
    assert str(raised.value) == INVALID_CONFIG
    assert fresh.FilterUdpSourcePortGet() == 4096
    cases = [
        (basic.FilterUdpSourcePortSet, 2147483648, OverflowError,
         "in method 'LatencyBasicMobile_FilterUdpSourcePortSet', argument 2 of type 'int32_t'"),
        (basic.FilterUdpSourcePortSet, "1", TypeError,
         "in method 'LatencyBasicMobile_FilterUdpSourcePortSet', argument 2 of type 'int32_t'"),
        (distribution.DurationSet, 1.5, TypeError,
         "in method 'LatencyDistributionMobile_DurationSet', argument 2 of type 'std::int64_t'"),
    ]
    for call, argument, error, text in cases:
        with pytest.raises(error) as raised:
            call(argument)
        assert str(raised.value) == text
    assert basic.ResultGet() is not None and "Filter.Udp.SourcePort" in distribution.DescriptionGet()
    assert flumen._flumen.Rx_FilterGet(basic) == basic.FilterGet()
    assert isinstance(iphone.RxLatencyDistributionGet(), flumen.LatencyDistributionMobileList)


def test_the_basic_latency_list_has_every_sequence_operation(iphone, flumen):
    a, b, c = (iphone.RxLatencyBasicAdd() for _ in range(3))
    listed = iphone.RxLatencyBasicGet()
    assert isinstance(listed, flumen.LatencyBasicMobileList) and len(listed) == 3
    empty = flumen.LatencyBasicMobileList()
    with pytest.raises(IndexError, match="pop from empty container"):
        empty.pop()
    popped = listed.pop()
    assert len(listed) == 2 and popped.DescriptionGet() == c.DescriptionGet()
    listed.append(None)
    assert listed[2] is None
    with pytest.raises(TypeError) as raised:
        listed.append(5)
    assert str(raised.value) == ("in method 'LatencyBasicMobileList_append', argument 2 of type "
                                 "'std::vector< API::LatencyBasicMobile * >::value_type'")
    other = flumen.LatencyBasicMobileList([c])
    listed.swap(other)
    assert len(listed) == 1 and len(other) == 3
    with pytest.raises(TypeError) as raised:
        listed.swap([a])
    assert str(raised.value) == ("in method 'LatencyBasicMobileList_swap', argument 2 of type "
                                 "'std::vector< API::LatencyBasicMobile * > &'")
    walked = [item is None for item in other]
    assert walked == [False, False, True]
    other.erase(other.begin())
    assert len(other) == 2
    other.insert(other.end(), 2, b)
    assert len(other) == 4
    with pytest.raises(NotImplementedError):
        other.insert(other.rbegin(), b)
    before = list(other)
    with pytest.raises(OverflowError):
        other.assign(-1, a)
    with pytest.raises((RuntimeError, MemoryError)):
        other.assign(2305843009213693952, a)
    assert [x is None for x in other] == [x is None for x in before] and len(other) == 4
    other.assign(2, a)
    assert len(other) == 2
    other.resize(3)
    assert other[2] is None
    with pytest.raises(NotImplementedError):
        other.resize(-1)
    assert other.capacity() >= 3
    iphone.RxLatencyBasicRemove(a)
    with pytest.raises(ReferenceError):
        other[0]


def test_a_frame_that_never_reaches_a_device_is_still_sent(rallyhub, hub, phone, stream, flumen):
    stream.FrameAdd()
    stream.DestinationAddressSet("192.0.2.1")
    stream.NumberOfFramesSet(3)
    rallyhub.freeze_clock()
    start = run_scenario(flumen, hub, phone)
    rallyhub.advance_clock(start - rallyhub.clock() + SECOND)
    stream.Refresh()
    assert stream.ResultGet().PacketCountGet() == 3


def test_a_stream_without_a_frame_sends_nothing(rallyhub, hub, phone, stream, flumen):
    rallyhub.freeze_clock()
    start = run_scenario(flumen, hub, phone)
    rallyhub.advance_clock(start - rallyhub.clock() + SECOND)
    assert stream.ResultGet().PacketCountGet() == 0


# -- settings and their errors ------------------------------------------------------------


def test_settings_are_cached_after_the_endpoints_answer(rallyhub, stream, flumen):
    assert (stream.NumberOfFramesGet(), stream.InterFrameGapGet(), stream.InitialTimeToWaitGet(),
            stream.TypeOfServiceGet()) == (100, 10000000, 0, 0)
    rallyhub.clear_log()
    assert stream.SourcePortGet() == 0
    assert stream.SourcePortGet() == 0
    assert rallyhub.log_names() == ["Stream.GetLocalPort"] * 2
    stream.SourcePortSet(8000)
    rallyhub.clear_log()
    assert stream.SourcePortGet() == 8000
    assert rallyhub.log_names() == []

    with pytest.raises(RuntimeError) as raised:
        stream.SourcePortSet(0)
    assert str(raised.value) == INVALID_CONFIG
    assert rallyhub.log_names() == []
    assert stream.SourcePortGet() == 8000
    stream.SourcePortSet(65536)
    assert rallyhub.log_names() == ["Stream.SetLocalPort"]
    stream.SourcePortSet(True)
    assert stream.SourcePortGet() == 1
    stream.TypeOfServiceSet(-1)
    assert stream.TypeOfServiceGet() == -1
    stream.DestinationAddressSet("")
    rallyhub.clear_log()
    assert stream.DestinationAddressGet() == ""
    assert rallyhub.log_names() == ["Stream.GetRemoteAddress"]
    assert "Destination Address" in stream.DescriptionGet()


def test_argument_errors_name_the_entry_and_the_type(stream, flumen):
    cases = [
        (stream.SourcePortSet, "8000", TypeError, "in method 'StreamMobile_SourcePortSet', argument 2 of type 'int32_t'"),
        (stream.SourcePortSet, 4294967296, OverflowError,
         "in method 'StreamMobile_SourcePortSet', argument 2 of type 'int32_t'"),
        (stream.InterFrameGapSet, 1.5, TypeError, "in method 'StreamMobile_InterFrameGapSet', argument 2 of type 'int64'"),
        (stream.DestinationAddressSet, None, ValueError,
         "invalid null reference in method 'StreamMobile_DestinationAddressSet', argument 2 of type "
         "'std::string const &'"),
        (stream.FrameDestroy, None, ValueError,
         "invalid null reference in method 'StreamMobile_FrameDestroy', argument 2 of type 'API::FrameMobile &'"),
    ]
    for call, argument, error, text in cases:
        with pytest.raises(error) as raised:
            call(argument)
        assert str(raised.value) == text
    with pytest.raises(TypeError) as raised:
        flumen._flumen.StreamMobile_SourcePortGet(5)
    assert str(raised.value) == "in method 'StreamMobile_SourcePortGet', argument 1 of type 'API::StreamMobile const *'"


def test_payload_texts(rallyhub, stream, flumen):
    frame = stream.FrameAdd()
    assert frame.PayloadGet() == "0" * 120
    frame.PayloadSet("0x0A 0x0b")
    assert frame.PayloadGet() == "0a0b"
    for text, message in [("012", "std::invalid_argument: Byte string length is not an even number: 012"),
                          ("zz", "std::out_of_range: Byte string contains non-hexadecimal characters: zz"),
                          ("0X01", "std::out_of_range: Byte string contains non-hexadecimal characters: 0X01")]:
        with pytest.raises(RuntimeError) as raised:
            frame.PayloadSet(text)
        assert str(raised.value) == message
    assert frame.PayloadGet() == "0a0b"
    frame.PayloadSet("")
    assert frame.PayloadGet() == ""
    with pytest.raises(flumen.ConfigError, match="Only one frame per stream is supported on a mobile device"):
        stream.FrameAdd()
    assert frame.StreamGet().this == stream.this  # its own stream, not a copy
    tag = frame.FrameTagTimeGet()
    assert isinstance(tag, flumen.FrameTagTx)
    assert not tag.IsEnabled()


# -- lists and objects that are gone --------------------------------------------------------


def test_lists_are_copies(phone, flumen):
    streams = phone.TxStreamGet()
    assert isinstance(streams, flumen.StreamMobileList) and not streams
    first = phone.TxStreamAdd()
    second = phone.TxStreamAdd()
    assert len(streams) == 0
    listed = phone.TxStreamGet()
    assert len(listed) == listed.size() == 2
    frames = first.FrameGet()
    assert isinstance(frames, flumen.FrameMobileList) and not frames
    first.FrameAdd()
    assert len(first.FrameGet()) == 1 and len(frames) == 0
    assert not hasattr(frames, "size")
    assert len(flumen.StreamMobileList([first, second, None])) == 3
    with pytest.raises(TypeError):
        phone.TxStreamRemove(first.FrameGet()[0])


def test_objects_of_a_removed_stream_raise_reference_error(phone, stream):
    frame = stream.FrameAdd()
    snapshot = stream.ResultGet()
    stream.Refresh()
    with pytest.raises(ReferenceError):
        snapshot.PacketCountGet()
    stream.ResultGet().PacketCountGet()
    listed = phone.TxStreamGet()
    phone.TxStreamRemove(stream)
    for stale in (lambda: stream.NumberOfFramesGet(), lambda: frame.PayloadGet(), lambda: listed[0]):
        with pytest.raises(ReferenceError):
            stale()
    stream_again = phone.TxStreamAdd()
    frame_again = stream_again.FrameAdd()
    stream_again.FrameDestroy(frame_again)
    with pytest.raises(ReferenceError):
        frame_again.PayloadGet()
