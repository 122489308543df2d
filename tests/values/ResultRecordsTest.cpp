/*
 * Checks how result records are packed to, and read from, the RPC tree of nested lists. A snapshot
 * record is a list of an int64 time stamp and a counter map, which is an int32 id array beside an
 * int64 value array, sometimes followed by a third field. A history holds a time stamp, then an
 * interval list and a cumulative list of such maps. Short replies are read as far as they go and
 * some overfull maps are dropped, but mismatched id and value counts or wrong element kinds fail
 * the whole read. The interface descriptor and tag metrics need every field and throw when one is
 * missing, keeping what they held.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>

#include "flumen/communication/CaptureTypes.h"
#include "flumen/communication/FrameTypes.h"
#include "flumen/communication/HTTPMultiClientTypes.h"
#include "flumen/communication/LatencyTrackerTypes.h"
#include "flumen/communication/MalformedReply.h"
#include "flumen/communication/PacketTagSupport.h"
#include "flumen/communication/ServerTypes.h"
#include "flumen/communication/SizeDistributionCounterTypes.h"
#include "flumen/communication/StreamTypes.h"
#include "flumen/communication/TriggerTypes.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/Serialization.h"
#include "TreeBuilders.h"

namespace C = Corvane::Communication;
using Corvane::RPC::EncodeValue;
using Corvane::RPC::Pack;
using Corvane::RPC::RecursiveAttribute;
using Corvane::RPC::RemoteId;
using Corvane::RPC::Serialize;
using Corvane::RPC::Unpack;

namespace {

using FlumenTest::List;
// These helpers wrap one scalar in a one-element leaf array, which is how a reply carries a single
// value.
RecursiveAttribute I32(std::int32_t v) { return RecursiveAttribute(RecursiveAttribute::Int32List{v}); }
RecursiveAttribute I64(std::int64_t v) { return RecursiveAttribute(RecursiveAttribute::Int64List{v}); }
RecursiveAttribute Str(const std::string& v) { return RecursiveAttribute(RecursiveAttribute::StringList{v}); }
// A counter map on the wire is a two-element list with ids first and values second, paired by
// position.
RecursiveAttribute Map(std::vector<std::int32_t> ids, std::vector<std::int64_t> values) {
    return List({RecursiveAttribute(std::move(ids)), RecursiveAttribute(std::move(values))});
}
// Builds n counters with ids 100, 101, and so on, each valued 1; n = 3 gives ids {100, 101, 102}.
// It is used where only the count matters, such as 17 entries to trigger the overfull case.
RecursiveAttribute MapOfSize(std::size_t n) {
    std::vector<std::int32_t> ids(n);
    std::iota(ids.begin(), ids.end(), 100);
    return Map(ids, std::vector<std::int64_t>(n, 1));
}

// ---- Snapshots --------------------------------------------------------------

struct SnapshotCase {
    const char* name;
    RecursiveAttribute reply;
    std::int64_t timestamp;
    std::size_t counters;
};

TEST(SnapshotRecord, ReadsCompleteAndShortRepliesAndDropsAnOverfullMap) {
    // Missing trailing fields leave the defaults of time stamp 0 and no counters. A 17-entry map,
    // or ids with no values, yields an empty map but keeps the time stamp. A trailing extra
    // element is ignored.
    const SnapshotCase cases[] = {
        {"complete", List({I64(5), Map({100, 110}, {3, 4})}), 5, 2},
        {"time stamp only", List({I64(5)}), 5, 0},
        {"empty", List({}), 0, 0},
        {"17 counters", List({I64(5), MapOfSize(17)}), 5, 0},
        {"ids without values", List({I64(5), List({RecursiveAttribute(RecursiveAttribute::Int32List{100})})}), 5, 0},
        {"extra element", List({I64(5), MapOfSize(1), Str("later field")}), 5, 1},
    };
    for (const auto& c : cases) {
        C::Frame::Result result;
        Unpack(c.reply, result);
        EXPECT_EQ(result.timestamp, c.timestamp) << c.name;
        EXPECT_EQ(result.counters.size(), c.counters) << c.name;
    }
}

TEST(SnapshotRecord, MalformedRepliesFailTheWholeRead) {
    C::Frame::Result result;
    // Three ids against two values is malformed and throws, rather than being dropped like an
    // overfull map.
    EXPECT_THROW(Unpack(List({I64(5), Map({100, 110, 120}, {1, 2})}), result), C::MalformedReply);
    // Wrong element kinds surface as std::bad_cast: a bare integer for the record, a string for
    // the time stamp, or an integer where the map's list belongs.
    EXPECT_THROW(Unpack(I64(5), result), std::bad_cast) << "a record is a LIST";
    EXPECT_THROW(Unpack(List({Str("5")}), result), std::bad_cast);
    EXPECT_THROW(Unpack(List({I64(5), I64(6)}), result), std::bad_cast);
}

TEST(SnapshotRecord, RoundTripsWithTypedCounters) {
    C::Trigger::CounterMap counters;
    counters[C::Trigger::CounterId::PacketCount] = 10;
    counters[C::Trigger::CounterId::IntervalDuration] = 1000000000;
    const C::Trigger::Result sent(123456789012345, counters);
    // Typed ids go out as their numbers, PacketCount as 100 and IntervalDuration as 170, in the
    // order {100, 170}.
    EXPECT_EQ(Pack(sent), List({I64(123456789012345), Map({100, 170}, {10, 1000000000})}));
    // The one-step encoder must produce the same bytes as serializing the packed tree.
    EXPECT_EQ(EncodeValue(sent), Serialize(Pack(sent)));
    C::Trigger::Result read;
    Unpack(Pack(sent), read);
    EXPECT_EQ(read, sent);
}

TEST(SnapshotRecord, ThirdFieldsAreRead) {
    C::Latency::Tracker::Result tracker;
    // The tracker's third field is a bare int64 array of buckets, here twelve 3s.
    Unpack(List({I64(1), MapOfSize(2), RecursiveAttribute(std::vector<std::int64_t>(12, 3))}), tracker);
    EXPECT_EQ(tracker.buckets.size(), 12u);

    C::SizeDistribution::SizeDistributionCounters sizes;
    // The size distribution accepts 17 counters where the frame snapshot dropped them. Its third
    // field is another id/value map, from packet size to count.
    Unpack(List({I64(1), MapOfSize(17),
                 List({RecursiveAttribute(RecursiveAttribute::Int32List{64, 1518}),
                       RecursiveAttribute(RecursiveAttribute::Int64List{10, 20})})}),
           sizes);
    EXPECT_EQ(sizes.counters.size(), 17u) << "the size distribution holds 17";
    EXPECT_EQ(sizes.packetsPerSize, (std::map<std::int32_t, std::int64_t>{{64, 10}, {1518, 20}}));

    // Two sizes against one count fails the read.
    EXPECT_THROW(Unpack(List({I64(1), MapOfSize(1),
                              List({RecursiveAttribute(RecursiveAttribute::Int32List{64, 1518}),
                                    RecursiveAttribute(RecursiveAttribute::Int64List{10})})}),
                        sizes),
                 std::runtime_error)
        << "sizes and counts differ in number";
}

// ---- Histories --------------------------------------------------------------

TEST(HistoryRecord, ReadsIntervalThenCumulativeMaps) {
    C::Trigger::History history;
    // Element 1 is the interval list of maps and element 2 the cumulative list, here holding 2
    // maps and then 1.
    Unpack(List({I64(9), List({MapOfSize(1), MapOfSize(2)}), List({MapOfSize(3)})}), history);
    EXPECT_EQ(history.timestamp, 9);
    ASSERT_EQ(history.interval.size(), 2u);
    EXPECT_EQ(history.interval[1].size(), 2u);
    ASSERT_EQ(history.cumulative.size(), 1u);
    EXPECT_EQ(history.cumulative[0].size(), 3u);
}

TEST(HistoryRecord, AMissingListIsEmpty) {
    C::Trigger::History history;
    Unpack(List({I64(9), List({MapOfSize(1)})}), history);
    EXPECT_EQ(history.interval.size(), 1u);
    EXPECT_TRUE(history.cumulative.empty());
}

TEST(HistoryRecord, AShortOrOverfullMapEndsItsListButNotTheRecord) {
    const auto idsOnly = List({RecursiveAttribute(RecursiveAttribute::Int32List{100})});
    C::Stream::History history;
    // In the interval list the ids-only map stops reading, so the 4-counter map after it is lost
    // and two maps remain. In the cumulative list the 17-entry map stops reading after one. The
    // cumulative list is still read even though the interval list ended early.
    Unpack(List({I64(9), List({MapOfSize(1), MapOfSize(2), idsOnly, MapOfSize(4)}),
                 List({MapOfSize(1), MapOfSize(17), MapOfSize(3)})}),
           history);
    EXPECT_EQ(history.interval.size(), 2u);
    EXPECT_EQ(history.cumulative.size(), 1u) << "the second list is still read";
}

TEST(HistoryRecord, AMalformedMapFailsTheRead) {
    C::Stream::History history;
    // Unlike a short or overfull map, two ids with one value abort the whole history.
    EXPECT_THROW(Unpack(List({I64(9), List({Map({100, 110}, {1})})}), history), C::MalformedReply);
}

TEST(HistoryRecord, TrackerHistoryCarriesBucketsPerMap) {
    // Arguments are time stamp 4, one interval map, two cumulative maps, then one bucket array per
    // interval map and one per cumulative map.
    const C::Latency::Tracker::ResultHistory sent(
        4, {C::Latency::Tracker::CounterMap{}}, {C::Latency::Tracker::CounterMap{}, C::Latency::Tracker::CounterMap{}},
        {{1, 2}}, {{3}, {4, 5, 6}});
    C::Latency::Tracker::ResultHistory read;
    Unpack(Pack(sent), read);
    EXPECT_EQ(read, sent);
    // Element 4 holds the cumulative buckets, and its second entry packs as the bare array {4, 5,
    // 6}.
    EXPECT_EQ(Pack(sent).child(4).child(1), RecursiveAttribute(RecursiveAttribute::Int64List{4, 5, 6}));
}

TEST(HistoryRecord, MultiSessionHistoryUsesGrowableMaps) {
    C::HTTP::MultiClient::History history;
    // All forty counters survive, so this history's maps are not cut at the size that dropped 17
    // entries elsewhere.
    Unpack(List({I64(1), List({MapOfSize(40)}), List({})}), history);
    ASSERT_EQ(history.interval.size(), 1u);
    EXPECT_EQ(history.interval[0].size(), 40u);
}

// ---- Captures ---------------------------------------------------------------

TEST(CaptureRecord, FramesKeepTheirRawBytesInOrder) {
    const std::string raw("\x00\x01\xff", 3);
    C::Capture::CaptureResult result;
    // Each frame is a list of a time stamp and its raw bytes as one string. Bytes including 0x00
    // and 0xff are kept in order as unsigned values and pack back to the same string.
    Unpack(List({I64(2), List({List({I64(10), Str(raw)}), List({I64(11), Str("")})})}), result);
    ASSERT_EQ(result.frames.size(), 2u);
    EXPECT_EQ(result.frames[0].timestamp, 10);
    EXPECT_EQ(result.frames[0].bytes, (std::vector<std::uint8_t>{0x00, 0x01, 0xff}));
    EXPECT_TRUE(result.frames[1].bytes.empty());
    EXPECT_EQ(Pack(result).child(1).child(0).child(1), Str(raw));
}

// ---- Run status -------------------------------------------------------------

TEST(RuntimeStatusRecord, StartsInactiveWithoutErrorStampedInNanoseconds) {
    const auto before = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // The default constructor stamps the current wall-clock time in nanoseconds, so the stamp must
    // fall between the two readings.
    const C::Stream::RuntimeStatusResult status;
    const auto after = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    EXPECT_GE(status.timestamp, before);
    EXPECT_LE(status.timestamp, after);
    using Id = C::Stream::RuntimeStatusId;
    // The preset state is TransmitState 1 for inactive, with error status and error source both 0.
    EXPECT_EQ(status.status, (std::map<Id, std::int32_t>{{Id::TransmitState, 1}, {Id::ErrorStatus, 0}, {Id::ErrorSource, 0}}));
}

TEST(RuntimeStatusRecord, SettersAndRepliesUpdateTheMap) {
    using Id = C::Stream::RuntimeStatusId;
    C::Stream::RuntimeStatusResult status;
    status.setActive(true);
    // setActive(true) makes TransmitState 2. The error status is stored as its number 3, and
    // InterfaceHardware as 1.
    status.setError(static_cast<C::Stream::TransmitErrorStatus>(3), C::Stream::TransmitErrorSource::InterfaceHardware);
    EXPECT_EQ(status.status, (std::map<Id, std::int32_t>{{Id::TransmitState, 2}, {Id::ErrorStatus, 3}, {Id::ErrorSource, 1}}));

    C::Stream::RuntimeStatusResult read;
    Unpack(List({I64(77), List({RecursiveAttribute(RecursiveAttribute::Int32List{1}),
                                RecursiveAttribute(RecursiveAttribute::Int32List{2})})}),
           read);
    // The reply's time stamp replaces the one set at construction.
    EXPECT_EQ(read.timestamp, 77);
    EXPECT_EQ(read.status.at(Id::TransmitState), 2);
    EXPECT_EQ(read.status.at(Id::ErrorSource), 0) << "a key the reply leaves out keeps its preset";
}

// ---- Fixed records ----------------------------------------------------------

C::Server::PhysicalInterfaceDescriptor Descriptor() {
    // Builds a descriptor with all eight fields set, using both numeric and named ids.
    C::Server::PhysicalInterfaceDescriptor d;
    d.setServerId(RemoteId(1));
    d.setPhysicalInterfaceId(RemoteId("eth0"));
    d.setInterfaceIds({RemoteId(10), RemoteId(11)});
    d.setInterfaceType("ethernet");
    d.setLinkStatus("Online");
    d.setMACAddress("00:1a:2b:3c:4d:5e");
    d.setVendorName("Vendor");
    d.setProductName("Product");
    return d;
}

TEST(PhysicalInterfaceDescriptor, RoundTripsItsEightFields) {
    const auto tree = Pack(Descriptor());
    EXPECT_EQ(tree.size(), 8u);
    // The interface id list packs as one int64 array, not as one child per id.
    EXPECT_EQ(tree.child(2), RecursiveAttribute(RecursiveAttribute::Int64List{10, 11})) << "ids as one array";
    C::Server::PhysicalInterfaceDescriptor read;
    Unpack(tree, read);
    EXPECT_EQ(read, Descriptor());
}

TEST(PhysicalInterfaceDescriptor, AShortRecordIsRefusedAndChangesNothing) {
    const auto full = Pack(Descriptor());
    // Copies every packed child but the last, giving a seven-field record.
    RecursiveAttribute::Children seven(full.elements<RecursiveAttribute>().begin(),
                                       full.elements<RecursiveAttribute>().end() - 1);
    C::Server::PhysicalInterfaceDescriptor read = Descriptor();
    read.setVendorName("kept");
    try {
        Unpack(List(seven), read);
        FAIL() << "seven fields accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "PhysicalInterfaceDescriptor: 7 of 8 fields received");
    }
    // The short record is refused before any field is written, so the vendor name set beforehand
    // remains.
    EXPECT_EQ(read.getVendorName(), "kept");
}

TEST(TagRecords, FormatsOfUnknownTypesAreNeitherSentNorRead) {
    try {
        // Packing a format of tag type 2 throws logic_error.
        Pack(packet::TagFormat(static_cast<packet::TagType>(2), 0));
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Invalid tag format");
    }
    const packet::TagFormat kept(packet::TagFormat::SequenceNumberFormat::SequenceNumber_0_CRC);
    packet::TagFormat read = kept;
    // A reply naming type 2 is passed over without error and leaves read unchanged, while {0, 2}
    // reads as the ten-nanosecond time-stamp format.
    Unpack(List({I32(2), I32(0)}), read);
    EXPECT_EQ(read, kept);
    Unpack(List({I32(0), I32(2)}), read);
    EXPECT_EQ(read, packet::TagFormat(packet::TagFormat::TimeStampFormat::TenNanoseconds));
    // A one-field reply throws out_of_range.
    EXPECT_THROW(Unpack(List({I32(1)}), read), std::out_of_range);
}

TEST(TagRecords, MetricsRoundTripAndNeedBothFields) {
    const packet::TagMetrics sent{16, 4};
    EXPECT_EQ(Pack(sent), List({I32(16), I32(4)}));
    packet::TagMetrics read;
    Unpack(Pack(sent), read);
    EXPECT_EQ(read, sent);
    EXPECT_THROW(Unpack(List({I32(16)}), read), std::out_of_range);
    // The failed one-field read leaves both fields as they were.
    EXPECT_EQ(read, sent);
}

}  // namespace
