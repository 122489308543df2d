// A scripted test server with one port whose receivers get ids from 5000 in
// the order made, whatever their kind. Every command of a receiver and of its
// results is answered: setters with nothing, counters and histories with the
// records a test puts into `records` (by receiver id), the sampling settings
// with `intervalDuration` and `bufferLength`, the tag reads with what the tag
// setters stored.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "flumen/api/OutOfSequence.h"
#include "flumen/api/TriggerBasic.h"
#include "flumen/api/TriggerSizeDistribution.h"
#include "flumen/communication/OutOfSequenceCommands.h"
#include "flumen/communication/SizeDistributionCommands.h"
#include "flumen/communication/TriggerCommands.h"
#include "ServerFixture.h"

namespace ReceiverTest {

using namespace ApiServersTest;
namespace CT = Corvane::Communication::Trigger;
namespace CSD = Corvane::Communication::SizeDistribution;
namespace COS = Corvane::Communication::OutOfSequence;

template <class Map>
Map CounterMapOf(std::map<typename Map::key_type, std::int64_t> entries) {
    return Map(entries);
}

// What the server answers, per receiver id.
struct Records {
    std::map<std::int64_t, CT::Result> triggers;
    std::map<std::int64_t, CT::History> triggerHistories;
    std::map<std::int64_t, CSD::SizeDistributionCounters> sizes;
    std::map<std::int64_t, COS::Result> sequences;
    std::map<std::int64_t, COS::History> sequenceHistories;
};

class ReceiverServer : public ServerTest {
protected:
    // `batched`: whether the server offers the "/Batch" forms.
    explicit ReceiverServer(bool batched = true) {
        auto next = std::make_shared<std::int64_t>(5000);
        for (const char* create : {"Trigger.CreateBasic", "SizeDistribution.Create", "OutOfSequence.Create"})
            server.on(create, [next](const RecursiveAttribute&) { return Pack(RemoteId((*next)++)); });
        for (const char* family : {"Trigger.", "SizeDistribution.", "OutOfSequence."})
            for (const char* command : {"SetFilter", "ClearCounters", "Destroy", "SetIntervalDuration",
                                        "SetIntervalBufferLength", "SetDefaultTagFormat", "SetDefaultTagMetrics",
                                        "SetDefaultTagPosition"})
                server.reply(std::string(family) + command, Pack());
        for (const char* family : {"Trigger.", "OutOfSequence."}) {
            server.on(std::string(family) + "GetIntervalDuration", [this](const RecursiveAttribute&) {
                std::lock_guard lock(mutex);
                return Pack(intervalDuration);
            });
            server.on(std::string(family) + "GetIntervalBufferLength", [this](const RecursiveAttribute&) {
                std::lock_guard lock(mutex);
                return Pack(bufferLength);
            });
        }
        Serve("Trigger.GetCounters", &Records::triggers, batched);
        Serve("Trigger.GetHistoryCounters", &Records::triggerHistories, batched);
        Serve("SizeDistribution.GetCounters", &Records::sizes, batched);
        Serve("OutOfSequence.GetCounters", &Records::sequences, batched);
        Serve("OutOfSequence.GetHistoryCounters", &Records::sequenceHistories, batched);

        server.on("OutOfSequence.SetTagFormat", [this](const RecursiveAttribute& a) {
            std::lock_guard lock(mutex);
            Corvane::RPC::Detail::UnpackStructImpl(a, tagId, tagFormat);
            return Pack();
        });
        server.on("OutOfSequence.SetTagMetrics", [this](const RecursiveAttribute& a) {
            std::lock_guard lock(mutex);
            Corvane::RPC::Detail::UnpackStructImpl(a, tagId, tagMetrics);
            return Pack();
        });
        server.on("OutOfSequence.SetTagPosition", [this](const RecursiveAttribute& a) {
            std::lock_guard lock(mutex);
            Corvane::RPC::Detail::UnpackStructImpl(a, tagId, tagPosition);
            return Pack();
        });
        server.on("OutOfSequence.GetTagFormat", [this](const RecursiveAttribute&) {
            std::lock_guard lock(mutex);
            return Pack(tagFormat);
        });
        server.on("OutOfSequence.GetTagMetrics", [this](const RecursiveAttribute&) {
            std::lock_guard lock(mutex);
            return Pack(tagMetrics);
        });
        server.on("OutOfSequence.GetTagPosition", [this](const RecursiveAttribute&) {
            std::lock_guard lock(mutex);
            return Pack(tagPosition);
        });
    }

    // Connects and makes the port; after the constructor, so that a test can
    // script commands first.
    API::FlumenPort& Port() {
        if (!port) port = Connect()->InterfaceGetByName("trunk-1-1")->PortCreate();
        return *port;
    }

    // The requests `action` made, in order.
    std::vector<std::string> SentAfter(const std::function<void()>& action) {
        server.clearCalls();
        action();
        return Requests(server);
    }

    template <class Record>
    void Put(std::map<std::int64_t, Record> Records::*table, std::int64_t id, Record record) {
        std::lock_guard lock(mutex);
        (records.*table)[id] = std::move(record);
    }

    std::mutex mutex;
    Records records;
    std::int64_t intervalDuration = 1000;
    std::int64_t bufferLength = 10;
    // A batched answer with one record more than asked for.
    bool extraRecord = false;
    RemoteId tagId;
    packet::TagFormat tagFormat{packet::TagFormat::SequenceNumberFormat::SequenceNumber_0};
    packet::TagMetrics tagMetrics{6, 1};
    std::int32_t tagPosition = 16;
    API::FlumenPort* port = nullptr;

private:
    // The single and batched forms of a command that answers the record of
    // its receiver id (an empty record when there is none).
    template <class Record>
    void Serve(const std::string& name, std::map<std::int64_t, Record> Records::*table, bool batched) {
        server.on(name, [this, table](const RecursiveAttribute& a) {
            std::lock_guard lock(mutex);
            return Pack((records.*table)[FirstId(a)]);
        });
        if (!batched) return;
        server.on(name + "/Batch", [this, table](const RecursiveAttribute& a) {
            std::vector<RemoteId> ids;
            Corvane::RPC::Detail::UnpackStructImpl(a, ids);
            std::lock_guard lock(mutex);
            std::vector<Record> answers;
            for (const RemoteId& id : ids) answers.push_back((records.*table)[id.asInt64()]);
            if (extraRecord) answers.push_back(answers.back());
            return Pack(answers);
        });
    }
};

}  // namespace ReceiverTest
