// What a tunnel's connections keep on their way to the server, and their
// turns: served in order, each to the back once served, while the bound of
// the whole tunnel allows; an answer tells that every call before it was
// read; turns that wait without an answer call for a probe.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flumen/api/TunnelFlow.h"

namespace TunnelFlowTest {

using API::Detail::TunnelFlow;
using namespace std::chrono_literals;

constexpr std::size_t kMiB = 1048576;

// A connection that sends `bytes` in each read turn and asks for the next,
// and asks once in each receive turn; it notes its turns and its calls.
class Connection : public TunnelFlow::Party, public std::enable_shared_from_this<Connection> {
public:
    Connection(TunnelFlow& flow, std::string name, std::string& turns) : flow_(flow), name_(name), turns_(turns) {}
    void readTurn() override {
        turns_ += name_;
        calls.push_back(flow_.sending(kMiB));
        flow_.waitToRead(shared_from_this());
    }
    void receiveTurn() override {
        turns_ += name_;
        calls.push_back(flow_.receiving());
    }
    std::vector<TunnelFlow::Call> calls;

private:
    TunnelFlow& flow_;
    const std::string name_;
    std::string& turns_;
};

class Flow : public ::testing::Test {
protected:
    std::shared_ptr<Connection> Add(const std::string& name) {
        connections.push_back(std::make_shared<Connection>(flow, name, turns));
        return connections.back();
    }
    // Turns served so far, forgotten once read.
    std::string Served() { return std::exchange(turns, ""); }

    const TunnelFlow::Clock::time_point t0 = TunnelFlow::Clock::now();
    TunnelFlow flow{4 * kMiB, 2, 50ms};
    std::string turns;
    std::vector<std::shared_ptr<Connection>> connections;
};

TEST_F(Flow, ReadTurnsGoRoundWhileTheSendBytesOnTheirWayAllowAndAnAnswerFreesEveryCallBeforeIt) {
    for (const char* name : {"a", "b", "c"}) flow.waitToRead(Add(name));
    flow.waitToRead(connections[0]);  // once however often it asks
    flow.serve(t0);
    EXPECT_EQ(Served(), "abca");
    EXPECT_EQ(flow.sendBytesOnTheirWay(), 4 * kMiB);
    flow.serve(t0);
    EXPECT_EQ(Served(), "");
    // b's first send was read, and so was a's before it.
    flow.answered(connections[1]->calls[0], t0);
    EXPECT_EQ(flow.sendBytesOnTheirWay(), 2 * kMiB);
    flow.serve(t0);
    EXPECT_EQ(Served(), "bc");
}

// A receive that the server has read and not answered waits on a quiet peer:
// it no longer counts once a call made after it is answered.
TEST_F(Flow, AReceiveOvertakenByALaterAnswerNoLongerCounts) {
    for (const char* name : {"a", "b", "c"}) flow.waitToReceive(Add(name));
    flow.serve(t0);
    EXPECT_EQ(Served(), "ab");
    EXPECT_EQ(flow.receivesOnTheirWay(), 2u);
    const TunnelFlow::Call later = flow.asking();
    flow.serve(t0);
    EXPECT_EQ(Served(), "");
    flow.answered(later, t0);
    EXPECT_EQ(flow.receivesOnTheirWay(), 0u);
    flow.serve(t0);
    EXPECT_EQ(Served(), "c");
}

// Nothing answered while turns wait: once they have waited the quiet period
// since they began to wait, or since the last answer, a probe is due, one at
// a time; its answer tells what the server has read.
TEST_F(Flow, TurnsThatWaitAQuietPeriodWithoutAnAnswerCallForAProbeWhoseAnswerTellsWhatWasRead) {
    const TunnelFlow::Call earlier = flow.asking();
    for (const char* name : {"a", "b", "c"}) flow.waitToReceive(Add(name));
    flow.serve(t0);
    EXPECT_EQ(Served(), "ab");
    EXPECT_EQ(flow.probeDueAt(), t0 + 50ms);
    flow.answered(earlier, t0 + 40ms);
    EXPECT_EQ(flow.receivesOnTheirWay(), 2u);
    EXPECT_EQ(flow.probeDueAt(), t0 + 90ms);
    EXPECT_FALSE(flow.probeDue(t0 + 89ms));
    ASSERT_TRUE(flow.probeDue(t0 + 90ms));
    const TunnelFlow::Call probe = flow.probing();
    EXPECT_FALSE(flow.probeDueAt());
    flow.serve(t0 + 200ms);
    EXPECT_EQ(Served(), "");
    flow.answered(probe, t0 + 210ms);
    flow.serve(t0 + 210ms);
    EXPECT_EQ(Served(), "c");
    EXPECT_FALSE(flow.probeDueAt());
}

}  // namespace TunnelFlowTest
