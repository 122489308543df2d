// What the stand-in's receivers see: the filters they understand, and the
// arrivals at a port after its impairment, per size and as sequence numbers,
// in closed form whatever the counts.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flumen/communication/ServerErrors.h"
#include "SimFilter.h"
#include "SimTraffic.h"

namespace {

using Corvane::RPC::RemoteId;
using Flumen::Sim::FrameShape;
using Flumen::Sim::SimFilter;
using Flumen::Sim::SimImpairment;
using Flumen::Sim::SimTraffic;

// Tests how SimFilter reads filter texts and what SimTraffic reports as arriving at port 11 once
// an impairment is set on it. Runs built by ShapeFrom and ReceptionRun are sent, then read back
// through arrived, arrivedSizes and arrivedSequence over (-1, count]. That window holds every
// frame, since frame k goes at time k. Expected counts, even for three trillion frames, are
// written in closed form.
constexpr std::array<std::uint8_t, 6> kSenderMac{2, 0, 0, 0, 0, 1};
constexpr std::array<std::uint8_t, 6> kReceiverMac{2, 0, 0, 0, 0, 2};
constexpr std::array<std::uint8_t, 6> kEveryoneMac{0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

// Marks the shape broadcast exactly when its destination is the all-ones address, so the flag and
// the address never disagree. Every shape comes from kSenderMac and carries a sequence-number tag.
FrameShape ShapeFrom(std::array<std::uint8_t, 6> destination, std::int64_t size = 100) {
    FrameShape shape;
    shape.sizes = Flumen::Sim::SimSizes::fixed(size);
    shape.destination = destination;
    shape.source = kSenderMac;
    shape.broadcast = destination == kEveryoneMac;
    shape.sequenceNumberTag = true;
    return shape;
}

// Stream 1 on port 10: `count` frames of `shapes` in turn, one a nanosecond from 0.
SimTraffic::Run ReceptionRun(std::int64_t count, std::vector<FrameShape> shapes) {
    SimTraffic::Run run;
    run.stream = RemoteId(1);
    run.port = RemoteId(10);
    run.timing.gap = 1;
    // endIndex is exclusive, so indices 0 to count - 1 are sent, at times 0 to count - 1.
    run.endIndex = count;
    run.frames = std::move(shapes);
    return run;
}

TEST(SimFilter, PassesWhatItsTermsNameAndRefusesOtherTexts) {
    const FrameShape unicast = ShapeFrom(kReceiverMac), broadcast = ShapeFrom(kEveryoneMac);
    struct Case {
        std::string text;
        bool unicast, broadcast;
    };
    // The unicast shape goes from ...:01 to ...:02, and the broadcast one from ...:01 to all-ones.
    // host matches either side, an empty text passes everything, dashes and colons both separate
    // octets, and && with or without spaces joins terms like and.
    const Case cases[] = {
        {"", true, true},
        {"ether src 02:00:00:00:00:01", true, true},
        {"ether dst 02-00-00-00-00-02", true, false},
        {"ether host 02:00:00:00:00:02", true, false},
        {"broadcast", false, true},
        {"ether src 02:00:00:00:00:01&&broadcast", false, true},
        {"ether src 02:00:00:00:00:01 and ether dst 02:00:00:00:00:03", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SimFilter filter = SimFilter::parse(c.text);
        EXPECT_EQ(filter.passes(unicast), c.unicast);
        EXPECT_EQ(filter.passes(broadcast), c.broadcast);
    }
    // Refused: another protocol, a missing or five-octet address, an unknown direction, a dangling
    // or leading &&, two terms with no conjunction, and a non-hex digit.
    for (const char* refused : {"ip src 10.0.0.1", "ether src", "ether src 02:00:00:00:00", "ether via 02:00:00:00:00:01",
                                "broadcast &&", "broadcast broadcast", "&& broadcast", "ether src 0g:00:00:00:00:01"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(SimFilter::parse(refused), Corvane::Communication::InvalidConfig);
    }
}

TEST(SimReception, ImpairmentsGiveExactCountsWhateverTheCounts) {
    constexpr std::int64_t kFrames = 3000000000000LL;  // two shapes in turn
    struct Case {
        SimImpairment::Kind kind;
        std::int64_t every;
        std::int64_t packets, outOfSequence, invalid, missing, gap;
    };
    // Each shape has 1.5e12 copies; every 1000th copy of each is hit.
    constexpr std::int64_t kHits = 2 * 1500000000LL;
    // Drop removes kHits frames, each leaving a gap of one number. Corrupt keeps every frame but
    // counts each hit as invalid and its number as missing. Dropping every copy leaves nothing, so
    // no gap is seen at all.
    const Case cases[] = {
        {SimImpairment::Kind::None, 0, kFrames, 0, 0, 0, 0},
        {SimImpairment::Kind::Drop, 1000, kFrames - kHits, 0, 0, kHits, 1},
        // The last copy of each shape has no next one to swap with.
        {SimImpairment::Kind::Swap, 1000, kFrames, kHits - 2, 0, 0, 1},
        {SimImpairment::Kind::Corrupt, 1000, kFrames, 0, kHits, kHits, 1},
        {SimImpairment::Kind::Drop, 1, 0, 0, 0, kFrames, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SimTraffic traffic;
        traffic.send(ReceptionRun(kFrames, {ShapeFrom(kReceiverMac, 100), ShapeFrom(kEveryoneMac, 200)}));
        traffic.impair(RemoteId(11), SimImpairment{c.kind, c.every});
        const auto counts = traffic.arrived(RemoteId(11), -1, kFrames);
        EXPECT_EQ(counts.packets, c.packets);
        // Hits fall equally on both shapes, so half the arrivals are 100 bytes and half 200,
        // averaging 150. For example, dropping every 1000th copy leaves 2.997e12 arrivals,
        // 1.4985e12 of each shape.
        EXPECT_EQ(counts.bytes, c.packets * 150);
        const auto sizes = traffic.arrivedSizes(RemoteId(11), -1, kFrames, {});
        // With every frame dropped the map is empty and at() would throw, hence the check.
        EXPECT_EQ(sizes.empty() ? 0 : sizes.at(100) + sizes.at(200), c.packets);
        const auto sequence =
            traffic.arrivedSequence(RemoteId(11), -1, kFrames, {}, [](const FrameShape&) { return true; });
        EXPECT_EQ(sequence.outOfSequence, c.outOfSequence);
        EXPECT_EQ(sequence.invalid, c.invalid);
        EXPECT_EQ(sequence.missing, c.missing);
        EXPECT_EQ(sequence.biggestGap, c.gap);
        // The other ports see every frame.
        EXPECT_EQ(traffic.arrived(RemoteId(12), -1, kFrames).packets, kFrames);
    }
}

TEST(SimReception, AFilterAndAnUnreadableTagSelectWhatIsCounted) {
    SimTraffic traffic;
    FrameShape untagged = ShapeFrom(kEveryoneMac, 200);
    untagged.sequenceNumberTag = false;
    // Ten frames alternate: five tagged unicast frames of 100 bytes and five untagged broadcast
    // frames of 200.
    traffic.send(ReceptionRun(10, {ShapeFrom(kReceiverMac), untagged}));
    const SimFilter filter = SimFilter::parse("broadcast");
    auto accept = [&filter](const FrameShape& frame) { return filter.passes(frame); };
    EXPECT_EQ(traffic.arrived(RemoteId(11), -1, 100, accept).packets, 5);
    EXPECT_EQ(traffic.arrivedSizes(RemoteId(11), -1, 100, accept), (std::map<std::int32_t, std::int64_t>{{200, 5}}));
    auto tagged = [](const FrameShape& frame) { return frame.sequenceNumberTag; };
    // Frames the predicate rejects count as invalid, here the five untagged ones.
    EXPECT_EQ(traffic.arrivedSequence(RemoteId(11), -1, 100, {}, tagged).invalid, 5);
    // A swap on every copy is refused, unlike a drop on every copy.
    EXPECT_THROW(traffic.impair(RemoteId(11), SimImpairment{SimImpairment::Kind::Swap, 1}),
                 Corvane::Communication::InvalidConfig);
}

}  // namespace
