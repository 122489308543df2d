// Port snapshots and histories in a batched refresh: one request per result
// class with the ports' ids in order, the one-by-one path of a server without
// the batched commands, and batched answers of the wrong length.
#include <gtest/gtest.h>

#include "flumen/api/ResultsRefresh.h"
#include "PortStandIn.h"

using namespace PortTest;

namespace {

// Keeps the ports' order; the batched requests' ids are compared against that order.
std::vector<API::AbstractRefreshableResult*> Snapshots(std::vector<StandInPort*>& ports) {
    std::vector<API::AbstractRefreshableResult*> results;
    for (StandInPort* port : ports) results.push_back(port->ResultGet());
    return results;
}

}  // namespace

// The ports are given as 4, 2, 9. Exactly two requests go out, one batched request per result
// class, each listing the ids in the order given rather than sorted. Each port then shows its own
// figures; port 9, for example, shows a refresh time of 63 and 27 packets. So the answers are
// matched back by position.
TEST(PortResultBatch, OneRequestPerClassWithTheIdsInOrder) {
    PortFixture site;
    std::vector<StandInPort*> ports;
    for (std::int64_t id : {4, 2, 9}) ports.push_back(&site.port(id));
    std::vector<API::AbstractRefreshableResult*> results = Snapshots(ports);
    for (StandInPort* port : ports) results.push_back(port->ResultHistoryGet());
    for (std::int64_t id : {4, 2, 9}) {
        site.portServer.setResult(id, Port::Result(id * 7, Sample(id, id * 3)));
        site.portServer.setHistory(id, Port::History(id * 7, {}, {Sample(id, id)}));
    }
    // Drops the calls made while building the ports, so `requests()` shows only the refresh.
    site.server.clearCalls();

    API::Detail::RefreshResultsByOwner(results);

    EXPECT_EQ(site.requests(), (std::vector<std::string>{"Port.GetCounters/Batch", "Port.GetHistoryCounters/Batch"}));
    EXPECT_EQ(BatchIds(site.server.argumentsOf("Port.GetCounters/Batch").at(0)), (std::vector<std::int64_t>{4, 2, 9}));
    EXPECT_EQ(BatchIds(site.server.argumentsOf("Port.GetHistoryCounters/Batch").at(0)),
              (std::vector<std::int64_t>{4, 2, 9}));
    for (StandInPort* port : ports) {
        const std::int64_t id = port->getRemoteId().asInt64();
        EXPECT_EQ(port->ResultGet()->RefreshTimestampGet(), id * 7);
        EXPECT_EQ(port->ResultGet()->RxAllGet()->PacketCountGet(), id * 3);
        EXPECT_EQ(port->ResultHistoryGet()->CumulativeLengthGet(), 1u);
        EXPECT_EQ(port->ResultHistoryGet()->RefreshTimestampGet(), id * 7);
    }
}

// Without the batched commands, each result sends its own GetCounters in order, 5 then 6. Port 6
// gets the 66 that was set for it.
TEST(PortResultBatch, WithoutTheBatchedCommandsEachResultIsFetchedOnItsOwn) {
    PortFixture site(/*batched=*/false);
    std::vector<StandInPort*> ports;
    for (std::int64_t id : {5, 6}) ports.push_back(&site.port(id));
    std::vector<API::AbstractRefreshableResult*> results = Snapshots(ports);
    site.portServer.setResult(6, Port::Result(66, Sample(6, 1)));
    site.server.clearCalls();

    API::Detail::RefreshResultsByOwner(results);

    EXPECT_EQ(site.requests(), (std::vector<std::string>{"Port.GetCounters", "Port.GetCounters"}));
    EXPECT_EQ(Id(site.server.argumentsOf("Port.GetCounters").at(0)), 5);
    EXPECT_EQ(Id(site.server.argumentsOf("Port.GetCounters").at(1)), 6);
    EXPECT_EQ(ports[1]->ResultGet()->RefreshTimestampGet(), 66);
}

TEST(PortResultBatch, AnAnswerOfTheWrongLengthChangesNoResult) {
    // Both a short (1) and a long (4) answer for three ids must fail.
    for (std::size_t answered : {std::size_t{1}, std::size_t{4}}) {
        SCOPED_TRACE(answered);
        PortFixture site;
        std::vector<StandInPort*> ports;
        for (std::int64_t id : {1, 2, 3}) ports.push_back(&site.port(id));
        std::vector<API::AbstractRefreshableResult*> results = Snapshots(ports);
        site.server.on("Port.GetCounters/Batch", [answered](const RecursiveAttribute&) {
            return Corvane::RPC::Pack(std::vector<Port::Result>(answered, Port::Result(999, Sample(999, 999))));
        });

        try {
            API::Detail::RefreshResultsByOwner(results);
            FAIL() << "a short or long batch was accepted";
        } catch (const API::TechnicalError& e) {
            const std::string text = e.getInfo();
            EXPECT_NE(text.find("Port.GetCounters/Batch"), std::string::npos) << text;
            EXPECT_NE(text.find(std::to_string(answered)), std::string::npos) << text;
            EXPECT_NE(text.find("3"), std::string::npos) << text;
        }
        for (StandInPort* port : ports) EXPECT_NE(port->ResultGet()->RefreshTimestampGet(), 999);
    }
}

// For 50 ports, the byte count with CRC after one batch equals the count after refreshing each
// snapshot alone. The tenth port was set with 10 packets and shows 10 * 64.
TEST(PortResultBatch, TheBatchedPathMatchesTheSinglePath) {
    PortFixture site;
    std::vector<StandInPort*> ports;
    for (std::int64_t id = 1; id <= 50; ++id) ports.push_back(&site.port(id));
    std::vector<API::AbstractRefreshableResult*> results = Snapshots(ports);
    for (std::int64_t id = 1; id <= 50; ++id) site.portServer.setResult(id, Port::Result(id, Sample(id * 2, id)));

    API::Detail::RefreshResultsByOwner(results);
    std::vector<std::int64_t> batched;
    for (StandInPort* port : ports) batched.push_back(port->ResultGet()->RxAllGet()->ByteCountWithCRCGet());
    for (StandInPort* port : ports) port->ResultGet()->Refresh();
    std::vector<std::int64_t> single;
    for (StandInPort* port : ports) single.push_back(port->ResultGet()->RxAllGet()->ByteCountWithCRCGet());
    EXPECT_EQ(batched, single);
    EXPECT_EQ(batched.at(9), 10 * 64);
}

// Only port 2's sample lacks a time stamp, yet the whole batch throws MalformedReply. Port 1's
// valid answer is not applied either: it keeps no samples, and its refresh time does not become
// 10.
TEST(PortResultBatch, AMalformedRecordChangesNoResultOfTheBatch) {
    PortFixture site;
    std::vector<StandInPort*> ports;
    for (std::int64_t id : {1, 2}) ports.push_back(&site.port(id));
    std::vector<API::AbstractRefreshableResult*> results;
    for (StandInPort* port : ports) results.push_back(port->ResultHistoryGet());
    const Port::Snapshot withoutTime{Map({{CounterId::PacketCount, 1}}), Map({{CounterId::PacketCount, 1}})};
    site.portServer.setHistory(1, Port::History(10, {}, {Sample(10, 1)}));
    site.portServer.setHistory(2, Port::History(10, {}, {withoutTime}));

    EXPECT_THROW(API::Detail::RefreshResultsByOwner(results), Corvane::Communication::MalformedReply);
    for (StandInPort* port : ports) {
        EXPECT_EQ(port->ResultHistoryGet()->CumulativeLengthGet(), 0u);
        EXPECT_NE(port->ResultHistoryGet()->RefreshTimestampGet(), 10);
    }
}
