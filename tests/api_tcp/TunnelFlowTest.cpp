// What a tunnel's connections keep on their way to the server, and their
// turns: served in order, each to the back once served, while the bound of
// the whole tunnel allows; an answer tells that every call before it was
// read; a quiet period ends what waits on quiet peers.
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

// Nothing answered while turns wait: once the quiet period has passed since
// they began to wait, or since the last answer, whatever is on its way is
// taken to wait on its peer.
TEST_F(Flow, TurnsThatWaitAQuietPeriodWithoutAnAnswerAreServed) {
    for (const char* name : {"a", "b", "c"}) flow.waitToReceive(Add(name));
    flow.serve(t0);
    EXPECT_EQ(Served(), "ab");
    EXPECT_EQ(flow.serveAgainAt(), t0 + 50ms);
    flow.serve(t0 + 49ms);
    EXPECT_EQ(Served(), "");
    flow.serve(t0 + 50ms);
    EXPECT_EQ(Served(), "c");

    flow.waitToReceive(connections[0]);
    flow.waitToReceive(connections[1]);
    flow.serve(t0 + 60ms);
    EXPECT_EQ(Served(), "a");
    EXPECT_EQ(flow.serveAgainAt(), t0 + 110ms);
    flow.answered(connections[0]->calls[0], t0 + 100ms);
    EXPECT_EQ(flow.serveAgainAt(), t0 + 150ms);
    flow.serve(t0 + 149ms);
    EXPECT_EQ(Served(), "");
    flow.serve(t0 + 150ms);
    EXPECT_EQ(Served(), "b");
    EXPECT_FALSE(flow.serveAgainAt());
}

}  // namespace TunnelFlowTest
