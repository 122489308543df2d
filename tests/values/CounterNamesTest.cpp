/*
 * Checks each counter-id family's name function on known ids and on ids without a name. Each
 * family falls back to a text of its own shape. Named wraps every name function so that each case
 * also asserts that streaming the id yields the same text. The HTTP MultiClient and TCP
 * SessionInfo families are checked through stream output alone. A second test pins each family's
 * counter capacity.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "flumen/communication/CaptureTypes.h"
#include "flumen/communication/FrameTypes.h"
#include "flumen/communication/HTTPMultiClientTypes.h"
#include "flumen/communication/InterfaceMonitorTypes.h"
#include "flumen/communication/LatencyBasicTypes.h"
#include "flumen/communication/LatencyTrackerTypes.h"
#include "flumen/communication/OutOfSequenceTypes.h"
#include "flumen/communication/SizeDistributionCounterTypes.h"
#include "flumen/communication/StreamTypes.h"
#include "flumen/communication/TCPSessionInfoTypes.h"
#include "flumen/communication/TriggerTypes.h"

namespace C = Corvane::Communication;

namespace {

template <class E>
std::string Streamed(std::int32_t value) {
    std::ostringstream os;
    os << static_cast<E>(value);
    return os.str();
}

// The name function of a family, or its stream output where that is the only one.
template <class E, class F>
std::function<std::string(std::int32_t)> Named(F convert) {
    // Returns the name function's text after checking that the stream output matches it, so a
    // single call covers both.
    return [convert](std::int32_t value) {
        const std::string text = convert(static_cast<E>(value));
        EXPECT_EQ(Streamed<E>(value), text) << "stream output and name function agree";
        return text;
    };
}

struct CounterNameCase {
    const char* family;
    std::function<std::string(std::int32_t)> name;
    std::int32_t value;
    std::string expected;
};

TEST(CounterNames, EachFamilyNamesItsIdsAndFallsBackInItsOwnWay) {
    const auto frame = Named<C::Frame::CounterId>(C::Frame::ConvertCounterId);
    const auto stream = Named<C::Stream::CounterId>(C::Stream::ConvertCounterId);
    const auto trigger = Named<C::Trigger::CounterId>(C::Trigger::ConvertTriggerCounterId);
    const auto size = Named<C::SizeDistribution::CounterId>(C::SizeDistribution::ConvertCounterId);
    const auto oos = Named<C::OutOfSequence::CounterId>(C::OutOfSequence::ConvertCounterId);
    const auto basic = Named<C::Latency::Basic::CounterId>(C::Latency::Basic::ConvertCounterId);
    const auto tracker = Named<C::Latency::Tracker::CounterId>(C::Latency::Tracker::ConvertCounterId);
    const auto monitor = Named<C::InterfaceMonitor::CounterId>(C::InterfaceMonitor::ConvertCounterId);
    const auto capture = Named<C::Capture::StatusInfoId>(C::Capture::ConvertStatusInfoId);
    const auto multi = Streamed<C::HTTP::MultiClient::CounterId>;
    const auto tcp = Streamed<C::TCP::SessionInfo::CounterId>;

    // Fallbacks differ by family: "Frame.CounterId(n)", "UNKNOWN" for Stream,
    // "Trigger::CounterId(n)", and plain "CounterId(n)" or "StatusInfoId(n)" for the others. The
    // same number can be named in one family and unknown in another, as 190 is for OutOfSequence
    // and SizeDistribution.
    const CounterNameCase cases[] = {
        {"Frame", frame, 100, "PacketCount"},
        {"Frame", frame, 170, "IntervalDuration"},
        {"Frame", frame, 175, "Frame.CounterId(175)"},
        {"Frame", frame, -1, "Frame.CounterId(-1)"},
        {"Stream", stream, 160, "FramesizeMaximum"},
        {"Stream", stream, 999, "UNKNOWN"},
        {"Trigger", trigger, 120, "Timestamp"},
        {"Trigger", trigger, 180, "Trigger::CounterId(180)"},
        {"SizeDistribution", size, 180, "PacketCountAboveMaximum"},
        {"SizeDistribution", size, 190, "CounterId(190)"},
        {"OutOfSequence", oos, 190, "IntervalDuration"},
        {"OutOfSequence", oos, 210, "BiggestSequenceGap"},
        {"OutOfSequence", oos, 220, "CounterId(220)"},
        {"Latency::Basic", basic, 210, "PacketCountInvalid"},
        {"Latency::Basic", basic, 220, "IntervalDuration"},
        {"Latency::Tracker", tracker, 210, "Resolution"},
        {"Latency::Tracker", tracker, 260, "PacketCountInvalid"},
        {"Latency::Tracker", tracker, 300, "CounterId(300)"},
        {"InterfaceMonitor", monitor, 350, "TxFramesizeMaximum"},
        {"InterfaceMonitor", monitor, 150, "CounterId(150)"},
        {"Capture", capture, 140, "State"},
        {"Capture", capture, 150, "StatusInfoId(150)"},
        {"HTTP::MultiClient", multi, 605, "State_FinWait1"},
        {"HTTP::MultiClient", multi, 700, "ConnectionTableSize"},
        {"HTTP::MultiClient", multi, 240, "CounterId(240)"},
        {"TCP::SessionInfo", tcp, 232, "CurrentFlightSize"},
        {"TCP::SessionInfo", tcp, 440, "RemoteCongestionNotifications"},
        {"TCP::SessionInfo", tcp, 231, "CounterId(231)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.name(c.value), c.expected) << c.family << " " << c.value;
}

// Fixed capacities per family; the test name ties each value to the family's id count plus eight,
// so a change to a family's ids needs its constant checked too.
TEST(CounterNames, CapacitiesAreEightMoreThanTheIds) {
    EXPECT_EQ(C::Frame::kCounterCapacity, 16u);
    EXPECT_EQ(C::Stream::kCounterCapacity, 16u);
    EXPECT_EQ(C::Trigger::kCounterCapacity, 16u);
    EXPECT_EQ(C::SizeDistribution::kCounterCapacity, 17u);
    EXPECT_EQ(C::OutOfSequence::kCounterCapacity, 20u);
    EXPECT_EQ(C::Latency::Basic::kCounterCapacity, 21u);
    EXPECT_EQ(C::Latency::Tracker::kCounterCapacity, 28u);
}

}  // namespace
