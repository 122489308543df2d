// A scripted test server with one port whose HTTP clients have a TCP view
// (ids from 8000): every TCP session information answers with a full set of
// counters (each counter's value is ten times its id), the state
// ESTABLISHED, "newreno", a segment size of 1460 and no Prague, unless a test
// scripts it otherwise.
#pragma once

#include <cstdint>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "flumen/api/TCPResultHistory.h"
#include "flumen/api/TCPResultSnapshot.h"
#include "flumen/api/TCPSessionInfo.h"
#include "flumen/communication/TCPCommands.h"
#include "HttpFixture.h"

namespace TcpTest {

using namespace HttpTest;
namespace TI = Corvane::Communication::TCP::SessionInfo;
using TcpId = TI::CounterId;
using TcpMap = TI::CounterMap;

// Every counter, each worth ten times its id; `without` left out, `with` replaced.
inline TcpMap TcpCounters(const std::vector<TcpId>& without = {},
                          const std::vector<std::pair<TcpId, std::int64_t>>& with = {}) {
    static constexpr std::int32_t kIds[] = {
#define FLUMEN_TCP_TEST_ID(name, value) value,
        FLUMEN_TCP_SESSION_INFO_COUNTERS(FLUMEN_TCP_TEST_ID)
#undef FLUMEN_TCP_TEST_ID
    };
    TcpMap map;
    for (std::int32_t id : kIds) {
        const auto key = static_cast<TcpId>(id);
        if (std::find(without.begin(), without.end(), key) == without.end()) map[key] = id * 10;
    }
    for (const auto& [key, value] : with) map[key] = value;
    return map;
}

class TcpServerTest : public HttpServerTest {
protected:
    TcpServerTest() {
        auto next = std::make_shared<std::int64_t>(8000);
        server.on("TCP.SessionInfo.Create", [next](const RecursiveAttribute&) { return Pack(RemoteId((*next)++)); });
        AnswerSnapshot(TcpCounters());
        AnswerHistory(TI::History(5, {}, {}));
        server.reply("TCP.SessionInfo.GetConnectionState", Pack(std::int32_t{5}));
        server.reply("TCP.SessionInfo.GetCongestionAvoidanceAlgorithm", Pack(std::string("newreno")));
        server.reply("TCP.SessionInfo.GetMaximumSegmentSize", Pack(std::int32_t{1460}));
        server.reply("TCP.SessionInfo.IsPragueEnabled", Pack(false));
        server.reply("TCP.SessionInfo.GetIntervalDuration", Pack(std::int64_t{1000}));
        server.reply("TCP.SessionInfo.GetBufferLength", Pack(std::int64_t{10}));
        server.reply("TCP.SessionInfo.SetIntervalDuration", Pack());
        server.reply("TCP.SessionInfo.SetIntervalBufferLength", Pack());
    }

    void AnswerSnapshot(const TcpMap& counters, std::int64_t time = 77) {
        server.reply("TCP.SessionInfo.GetCumulativeSnapshot", Pack(TI::Snapshot(time, counters)));
    }
    void AnswerHistory(const TI::History& history) {
        server.reply("TCP.SessionInfo.GetCombinedSnapshotHistory", Pack(history));
    }

    API::TCPSessionInfo& NewInfo() { return *NewClient().HttpSessionInfoGet()->TcpSessionInfoGet(); }
};

// A sample stamped `time` (counter 100) with `rx` segments received.
inline TcpMap TcpSample(std::int64_t time, std::int64_t rx) {
    TcpMap map;
    map[TcpId::TimeSnapshotCreated] = time;
    map[TcpId::RxSegments] = rx;
    return map;
}

}  // namespace TcpTest
