// The stand-in's DHCP exchanges in closed form: when each resend leaves, when
// a stage gives up, what an exchange has sent and received at any time, and
// counts that survive a superseded exchange.
#include <gtest/gtest.h>

#include <limits>

#include "SimDhcp.h"

using Flumen::Sim::DhcpServiceMode;
using Flumen::Sim::SimDhcpCounts;
using Flumen::Sim::SimDhcpExchange;
using Flumen::Sim::SimRetransmission;

namespace {

// Nanoseconds in one second.
constexpr std::int64_t kDhcpSecond = 1000000000;
// The delay the exchange adds before an answer arrives, as used in the expected end times below.
constexpr std::int64_t kDhcpDelay = SimDhcpExchange::kLinkDelay;

// offsets lists the time of each send relative to the stage's start; giveUp is when the stage
// stops waiting.
struct RetransmissionCase {
    const char* name;
    SimRetransmission stage;
    std::vector<std::int64_t> offsets;  // of sends 0, 1, ...
    std::int64_t giveUp;
};

}  // namespace

// In these cases the interval starts at the first value, doubles when the last is true, is held to
// the second value when nonzero, and the fourth caps the whole stage; for the cap case, gaps 1, 2,
// 4, 4 give sends at 0, 1, 3, 7, 11 and giving up one more gap later at 15.
TEST(SimDhcpRetransmission, SendsAndGiveUpInClosedForm) {
    const std::vector<RetransmissionCase> cases = {
        {"fixed", {2, 0, 3, 0, false}, {0, 2, 4, 6}, 8},
        {"doubling", {1, 0, 3, 0, true}, {0, 1, 3, 7}, 15},
        {"doubling up to a cap", {1, 4, 4, 0, true}, {0, 1, 3, 7, 11}, 15},
        {"cut by the duration", {1, 0, 3, 5, true}, {0, 1, 3}, 5},
        {"no resend", {5, 0, 0, 0, false}, {0}, 5},
    };
    for (const auto& c : cases) {
        for (std::size_t k = 0; k < c.offsets.size(); ++k)
            EXPECT_EQ(c.stage.offset(static_cast<std::int64_t>(k)), c.offsets[k]) << c.name << " " << k;
        EXPECT_EQ(c.stage.giveUp(), c.giveUp) << c.name;
        // sendsBy counts sends at or before the time, so a send exactly at its offset counts and
        // nothing has been sent before 0.
        EXPECT_EQ(c.stage.sendsBy(-1), 0) << c.name;
        for (std::size_t k = 0; k < c.offsets.size(); ++k) {
            EXPECT_EQ(c.stage.sendsBy(c.offsets[k]), static_cast<std::int64_t>(k + 1)) << c.name << " " << k;
        }
        EXPECT_EQ(c.stage.sendsBy(c.giveUp + 100), static_cast<std::int64_t>(c.offsets.size())) << c.name;
    }
}

// With an interval of max/2, sends fall at 0, max/2 and max-1 (max is odd); the next would
// overflow, so giveUp clamps to max and three sends are counted.
TEST(SimDhcpRetransmission, HugeSettingsSaturateInsteadOfOverflowing) {
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const SimRetransmission fixed{max / 2, 0, std::numeric_limits<std::int32_t>::max(), 0, false};
    EXPECT_EQ(fixed.giveUp(), max);
    EXPECT_EQ(fixed.sendsBy(max - 1), 3);
    const SimRetransmission doubling{1, 0, std::numeric_limits<std::int32_t>::max(), 0, true};
    EXPECT_EQ(doubling.giveUp(), max);
    EXPECT_EQ(doubling.sendsBy(kDhcpSecond), 30);  // 2^30 - 1 ns is the last offset within one second
}

// The exchange starts at 1000; the first stage sends once a second with two resends, the second
// stage with one.
TEST(SimDhcpExchange, CountsByModeAndTime) {
    SimDhcpExchange exchange;
    exchange.start = 1000;
    exchange.first = {kDhcpSecond, 0, 2, 0, false};
    exchange.second = {kDhcpSecond, 0, 1, 0, false};

    // With both stages answered, each after one link delay, the exchange ends at 1000 + 2 delays
    // with two sent and two received; halfway through the first delay one is sent and none
    // received.
    exchange.mode = DhcpServiceMode::On;
    EXPECT_EQ(exchange.end(), 1000 + 2 * kDhcpDelay);
    SimDhcpCounts done = exchange.countsAt(exchange.end() + kDhcpSecond);
    EXPECT_EQ(std::make_pair(done.tx, done.rx), std::make_pair(std::int64_t{2}, std::int64_t{2}));
    EXPECT_EQ(done.secondAnswered, 1000 + 2 * kDhcpDelay);
    SimDhcpCounts halfway = exchange.countsAt(1000 + kDhcpDelay / 2);
    EXPECT_EQ(std::make_pair(halfway.tx, halfway.rx), std::make_pair(std::int64_t{1}, std::int64_t{0}));
    // At 999 the exchange has not started, so nothing is sent.
    EXPECT_EQ(exchange.countsAt(999).tx, 0);

    // With no answer the first stage sends at 0, 1 and 2 s and gives up at 3 s, so the exchange
    // ends at 1000 + 3 s with three sends; at 1000 + 1 s two have left.
    exchange.mode = DhcpServiceMode::Off;
    EXPECT_EQ(exchange.end(), 1000 + 3 * kDhcpSecond);
    EXPECT_EQ(exchange.countsAt(1000 + kDhcpSecond).tx, 2);
    EXPECT_EQ(exchange.countsAt(1000 + kDhcpSecond).firstSent, 1000 + kDhcpSecond);
    EXPECT_EQ(exchange.countsAt(exchange.end() + kDhcpSecond).tx, 3);
    EXPECT_EQ(exchange.countsAt(exchange.end()).rx, 0);

    // The first send is answered after one delay; the second stage then starts, sends at +0 and +1
    // s, and gives up at +2 s, making three sends and one reply.
    exchange.mode = DhcpServiceMode::OffersOnly;
    EXPECT_EQ(exchange.end(), 1000 + kDhcpDelay + 2 * kDhcpSecond);
    const SimDhcpCounts offered = exchange.countsAt(exchange.end());
    EXPECT_EQ(std::make_pair(offered.tx, offered.rx), std::make_pair(std::int64_t{3}, std::int64_t{1}));
    EXPECT_EQ(offered.secondSent, 1000 + kDhcpDelay + kDhcpSecond);
}
