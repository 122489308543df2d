// A multi-session HTTP flow whose rate changes while its requests run: what
// its requests did, where they end and when the flow ends, before and after
// the change; what happened before the change stays as it was.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "SimHttpMultiFlow.h"

namespace {

using Flumen::Sim::SimHttpMultiFlow;
using RequestEnd = SimHttpMultiFlow::RequestEnd;

constexpr std::int64_t kMs = 1000000;
constexpr std::int64_t kBegin = 1000 * kMs;
constexpr std::int64_t kNever = SimHttpMultiFlow::kNever;

// One request slot at 1 byte per microsecond; at 16 ms, in its second request,
// the rate halves.
constexpr std::int64_t kRate = 1000000;
constexpr std::int64_t kChange = 16 * kMs;

struct Look {
    std::int64_t at;  // ms after the begin
    std::int64_t finished, payload, aborted;
};

struct Case {
    const char* name;
    RequestEnd requestEnd;
    std::int64_t requestLength;
    std::int64_t connectionLimit, totalSize;
    std::int64_t endBefore, endAfter;  // ms after the begin, or kNever
    std::vector<Look> looks;
};

std::int64_t AfterBegin(std::int64_t ms) { return ms == kNever ? kNever : kBegin + ms * kMs; }

TEST(SimHttpMultiFlow, ARateChangeAppliesFromItsTimeOn) {
    const std::vector<Case> cases = {
        // 10 ms per request, then 12 ms for the second's remaining 6000 bytes, then 20 ms per request.
        {"requests of a size take longer", RequestEnd::AfterBytes, 10000, 0, 0, kNever, kNever,
         {{16, 1, 14000, 0}, {28, 2, 20000, 0}, {50, 3, 30000, 0}, {60, 3, 35000, 0}}},
        // 10 ms per request whatever the rate: 4000 bytes before the change, 3000 after.
        {"requests of a duration move less", RequestEnd::AfterTime, 10 * kMs, 0, 0, kNever, kNever,
         {{16, 1, 14000, 0}, {22, 2, 17000, 0}, {33, 3, 22000, 0}}},
        {"the connection limit ends the flow after its last request", RequestEnd::AfterBytes, 10000, 3, 0, 33, 49,
         {{49, 3, 30000, 0}}},
        // The third request reaches 5000 bytes 5 ms into its transfer, or 10 ms at the lower rate.
        {"the total size is reached later", RequestEnd::AfterBytes, 10000, 0, 25000, 28, 39,
         {{38, 2, 24500, 0}, {39, 2, 25000, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimHttpMultiFlow::Settings settings;
        settings.begin = kBegin;
        settings.requestEnd = c.requestEnd;
        settings.requestLength = c.requestLength;
        settings.connectionLimit = c.connectionLimit;
        settings.totalSize = c.totalSize;
        settings.server = Corvane::RPC::RemoteId(1);
        SimHttpMultiFlow flow(settings);
        flow.setRate(kBegin, kRate);
        EXPECT_EQ(flow.end(), AfterBegin(c.endBefore));
        const auto early = flow.totals(kBegin + 10 * kMs);

        flow.setRate(kBegin + kChange, kRate / 2);
        EXPECT_EQ(flow.end(), AfterBegin(c.endAfter));
        const auto again = flow.totals(kBegin + 10 * kMs);
        EXPECT_EQ(again.payload, early.payload);
        EXPECT_EQ(again.finished, early.finished);
        for (const Look& look : c.looks) {
            SCOPED_TRACE(look.at);
            const auto totals = flow.totals(AfterBegin(look.at));
            EXPECT_EQ(totals.finished, look.finished);
            EXPECT_EQ(totals.payload, look.payload);
            EXPECT_EQ(totals.aborted, look.aborted);
        }
    }
}

TEST(SimHttpMultiFlow, ARequestWithoutRateMovesNothingAndNeverEnds) {
    SimHttpMultiFlow::Settings settings;
    settings.begin = kBegin;
    settings.requestEnd = RequestEnd::AfterBytes;
    settings.requestLength = 10000;
    settings.connectionLimit = 1;
    settings.server = Corvane::RPC::RemoteId(1);
    SimHttpMultiFlow flow(settings);
    flow.setRate(kBegin, 0);
    EXPECT_EQ(flow.end(), kNever);
    const auto totals = flow.totals(kNever - 1);
    EXPECT_EQ(totals.payload, 0);
    EXPECT_EQ(totals.established, 1);
    EXPECT_EQ(totals.active, 1);
}

}  // namespace
