// A scripted test server with one port that serves the commands of both
// latency analysers: basic analysers get ids from 4000, distribution
// analysers from 5000. Setters answer nothing; counters and history answers
// come from scripts per analyser id (a history script's last answer repeats).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "flumen/api/LatencyBasic.h"
#include "flumen/api/LatencyDistribution.h"
#include "flumen/communication/LatencyCommands.h"
#include "StreamFixture.h"

namespace LatencyTest {

using namespace StreamTest;
namespace LB = Corvane::Communication::Latency::Basic;
namespace LT = Corvane::Communication::Latency::Tracker;

// Building a std::map first orders the entries by counter id and, if an id repeats, keeps its
// first value, because map construction does not overwrite.
inline LB::CounterMap BasicMap(std::initializer_list<std::pair<const LB::CounterId, std::int64_t>> entries) {
    return LB::CounterMap(std::map<LB::CounterId, std::int64_t>(entries));
}
inline LT::CounterMap TrackerMap(std::initializer_list<std::pair<const LT::CounterId, std::int64_t>> entries) {
    return LT::CounterMap(std::map<LT::CounterId, std::int64_t>(entries));
}

// The ids of a batched request.
inline std::vector<std::int64_t> BatchedIds(const RecursiveAttribute& arguments) {
    // The request's single argument is unpacked as a vector of ids and returned as numbers, in
    // request order.
    std::vector<RemoteId> ids;
    Corvane::RPC::Detail::UnpackTuple(arguments, std::tie(ids));
    std::vector<std::int64_t> numbers;
    for (const RemoteId& id : ids) numbers.push_back(id.asInt64());
    return numbers;
}

// Base for the latency tests: it scripts each latency command and keeps per-id counter and history
// scripts, which the tests set and the handlers read.
class LatencyServer : public StreamServer {
protected:
    // The answer to each GetIntervalDuration request, for both kinds.
    static constexpr std::int64_t kServerInterval = 250000000;

    // `batched`: whether the server offers the "/Batch" forms of the result commands.
    explicit LatencyServer(bool batched = true) {
        // Each counter is a shared_ptr captured by value, so it outlives the constructor and each
        // Create gets the next id: 4000, 4001 and so on for basic analysers, 5000, 5001 for
        // distributions.
        auto nextBasic = std::make_shared<std::int64_t>(4000);
        auto nextTracker = std::make_shared<std::int64_t>(5000);
        server.on("Latency.Basic.Create", [nextBasic](const RecursiveAttribute&) { return Pack(RemoteId((*nextBasic)++)); });
        server.on("Latency.Tracker.Create",
                  [nextTracker](const RecursiveAttribute&) { return Pack(RemoteId((*nextTracker)++)); });
        // kind is a std::string so that kind + setter concatenates.
        for (const std::string kind : {"Latency.Basic.", "Latency.Tracker."}) {
            for (const char* setter : {"Destroy", "SetFilter", "SetTagFormat", "SetTagMetrics", "SetTagPosition",
                                       "SetDefaultTagFormat", "SetDefaultTagMetrics", "SetDefaultTagPosition",
                                       "SetIntervalDuration", "SetIntervalBufferLength"})
                server.reply(kind + setter, Pack());
            server.reply(kind + "GetTagFormat", Pack(packet::TagFormat(packet::TagFormat::TimeStampFormat::Microseconds)));
            server.reply(kind + "GetTagMetrics", Pack(packet::TagMetrics{4, 1}));
            server.reply(kind + "GetTagPosition", Pack(std::int32_t(0)));
            server.reply(kind + "GetIntervalDuration", Pack(kServerInterval));
            server.reply(kind + "GetIntervalBufferLength", Pack(std::int64_t(10)));
        }
        server.reply("Latency.Basic.ClearCounters", Pack());
        server.reply("Latency.Tracker.Reset", Pack());
        server.reply("Latency.Tracker.SetRange", Pack());
        server.reply("Latency.Tracker.GetRange", Pack(std::vector<std::int64_t>{0, 1000000000}));
        server.reply("Latency.Tracker.GetBucketWidth", Pack(std::int64_t(1000000)));
        server.reply("Latency.Tracker.GetBucketCount", Pack(std::int32_t(1000)));
        // The counter and history handlers read the scripts through the private members below,
        // looked up by the first id of the request.
        server.on("Latency.Basic.GetCounters", [this](const RecursiveAttribute& a) { return Pack(basicResult(FirstId(a))); });
        server.on("Latency.Tracker.GetCounters",
                  [this](const RecursiveAttribute& a) { return Pack(trackerResult(FirstId(a))); });
        server.on("Latency.Basic.GetHistoryCounters",
                  [this](const RecursiveAttribute& a) { return Pack(basicHistory(FirstId(a))); });
        server.on("Latency.Tracker.GetHistoryCounters",
                  [this](const RecursiveAttribute& a) { return Pack(trackerHistory(FirstId(a))); });
        // Without batching the constructor stops here, so only the single-id commands are served.
        if (!batched) return;
        // Each batch handler answers with one record per id, in request order, from the same
        // lookup that the single command uses.
        server.on("Latency.Basic.GetCounters/Batch", [this](const RecursiveAttribute& a) {
            std::vector<LB::Result> records;
            for (std::int64_t id : BatchedIds(a)) records.push_back(basicResult(id));
            return Pack(records);
        });
        server.on("Latency.Tracker.GetCounters/Batch", [this](const RecursiveAttribute& a) {
            std::vector<LT::Result> records;
            for (std::int64_t id : BatchedIds(a)) records.push_back(trackerResult(id));
            return Pack(records);
        });
        server.on("Latency.Basic.GetHistoryCounters/Batch", [this](const RecursiveAttribute& a) {
            std::vector<LB::History> records;
            for (std::int64_t id : BatchedIds(a)) records.push_back(basicHistory(id));
            return Pack(records);
        });
        server.on("Latency.Tracker.GetHistoryCounters/Batch", [this](const RecursiveAttribute& a) {
            std::vector<LT::ResultHistory> records;
            for (std::int64_t id : BatchedIds(a)) records.push_back(trackerHistory(id));
            return Pack(records);
        });
    }

    API::LatencyBasic& NewBasic() { return *Port().RxLatencyBasicAdd(); }
    API::LatencyDistribution& NewDistribution() { return *Port().RxLatencyDistributionAdd(); }

    // A set replaces the id's counters; the queue functions append to the id's history script
    // instead.
    void setBasicResult(std::int64_t id, LB::Result result) {
        std::lock_guard lock(scripts_);
        basicResults_[id] = std::move(result);
    }
    void setTrackerResult(std::int64_t id, LT::Result result) {
        std::lock_guard lock(scripts_);
        trackerResults_[id] = std::move(result);
    }
    void queueBasicHistory(std::int64_t id, LB::History history) {
        std::lock_guard lock(scripts_);
        basicHistories_[id].push_back(std::move(history));
    }
    void queueTrackerHistory(std::int64_t id, LT::ResultHistory history) {
        std::lock_guard lock(scripts_);
        trackerHistories_[id].push_back(std::move(history));
    }

private:
    // An id with no script, or an empty one, gets a default Record; the front is popped only while
    // more than one remains, so the last answer repeats: a queue of A then B answers A, B, B, B.
    template <class Record>
    static Record next(std::map<std::int64_t, std::deque<Record>>& scripts, std::int64_t id) {
        auto it = scripts.find(id);
        if (it == scripts.end() || it->second.empty()) return Record{};
        Record record = it->second.front();
        if (it->second.size() > 1) it->second.pop_front();
        return record;
    }
    // operator[] inserts a default Result for an id that was never scripted, so such an id is
    // answered with that default.
    LB::Result basicResult(std::int64_t id) {
        std::lock_guard lock(scripts_);
        return basicResults_[id];
    }
    LT::Result trackerResult(std::int64_t id) {
        std::lock_guard lock(scripts_);
        return trackerResults_[id];
    }
    LB::History basicHistory(std::int64_t id) {
        std::lock_guard lock(scripts_);
        return next(basicHistories_, id);
    }
    LT::ResultHistory trackerHistory(std::int64_t id) {
        std::lock_guard lock(scripts_);
        return next(trackerHistories_, id);
    }

    // Guards all four maps; both the test's setters and the reply handlers take it.
    std::mutex scripts_;
    std::map<std::int64_t, LB::Result> basicResults_;
    std::map<std::int64_t, LT::Result> trackerResults_;
    std::map<std::int64_t, std::deque<LB::History>> basicHistories_;
    std::map<std::int64_t, std::deque<LT::ResultHistory>> trackerHistories_;
};

}  // namespace LatencyTest
