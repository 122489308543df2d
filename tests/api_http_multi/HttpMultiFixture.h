// A scripted test server with one port on which multi-session HTTP clients
// (ids from 4000) and servers (from 5000) are made. Every setter is answered
// with nothing, every getter with a fixed value and every counter fetch with
// a small map, unless a test scripts it otherwise. The batch commands are
// known unless a test says otherwise before connecting.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flumen/api/HTTPMultiClient.h"
#include "flumen/api/HTTPMultiResultData.h"
#include "flumen/api/HTTPMultiResultHistory.h"
#include "flumen/api/HTTPMultiResultSnapshot.h"
#include "flumen/api/HTTPMultiServer.h"
#include "flumen/communication/HTTPMultiCommands.h"
#include "ServerFixture.h"

namespace HttpMultiTest {

using namespace ApiServersTest;
namespace MC = Corvane::Communication::HTTP::MultiClient;
using MultiId = MC::CounterId;
using MultiMap = MC::CounterMap;

// A map with the entries in this order; an id may repeat.
inline MultiMap MultiCounters(std::initializer_list<std::pair<std::int32_t, std::int64_t>> entries) {
    // Splitting the pairs into two parallel vectors keeps their order, so ids[i] goes with
    // values[i] when both are handed to assign; MultiSample(7, 4096), for example, yields ids
    // {100, 200} and values {7, 4096}.
    std::vector<std::int32_t> ids;
    std::vector<std::int64_t> values;
    for (const auto& [id, value] : entries) {
        ids.push_back(id);
        values.push_back(value);
    }
    MultiMap map;
    map.assign(ids, values);
    return map;
}

// A sample of time `time` with its received bytes.
inline MultiMap MultiSample(std::int64_t time, std::int64_t rxBytes) { return MultiCounters({{100, time}, {200, rxBytes}}); }

// The fixture constructor gives each name here an empty reply, so a new setter command is answered
// only if it is listed here or scripted by the test.
inline const std::vector<std::string> kMultiSetters = {
    "HTTP.MultiClient.Destroy", "HTTP.MultiClient.Start", "HTTP.MultiClient.Stop",
    "HTTP.MultiClient.SetTotalDuration", "HTTP.MultiClient.SetTotalSize", "HTTP.MultiClient.SetSessionDuration",
    "HTTP.MultiClient.SetSessionSize", "HTTP.MultiClient.SetSessionRateLimit",
    "HTTP.MultiClient.SetMaximumConcurrentRequests", "HTTP.MultiClient.SetCumulativeConnectionLimit",
    "HTTP.MultiClient.SetMaximumConcurrentConnectionAttempts", "HTTP.MultiClient.SetRemoteAddress",
    "HTTP.MultiClient.SetRemotePort", "HTTP.MultiClient.SetLocalPortRange", "HTTP.MultiClient.SetMaximumSegmentSize",
    "HTTP.MultiClient.SetInitialWindowSize", "HTTP.MultiClient.SetWindowScaleEnabled",
    "HTTP.MultiClient.SetReceiveWindowScale", "HTTP.MultiClient.SetSlowStartThreshold",
    "HTTP.MultiClient.SetCongestionAvoidanceAlgorithm", "HTTP.MultiClient.SetPragueEnabled",
    "HTTP.MultiClient.SetTypeOfService", "HTTP.MultiClient.SetFlowLabel", "HTTP.MultiClient.SetHTTPMethod",
    "HTTP.MultiClient.SetInitialTimeToWait", "HTTP.MultiClient.SetSnapshotInterval",
    "HTTP.MultiClient.SetSnapshotBufferLength", "HTTP.MultiServer.Destroy", "HTTP.MultiServer.Start",
    "HTTP.MultiServer.Stop", "HTTP.MultiServer.SetPort", "HTTP.MultiServer.SetMaximumSegmentSize",
    "HTTP.MultiServer.SetInitialWindowSize", "HTTP.MultiServer.SetWindowScaleEnabled",
    "HTTP.MultiServer.SetWindowScaleFactor", "HTTP.MultiServer.SetSlowStartThreshold",
    "HTTP.MultiServer.SetCongestionAvoidanceAlgorithm", "HTTP.MultiServer.SetPragueEnabled",
    "HTTP.MultiServer.SetSnapshotInterval", "HTTP.MultiServer.SetSnapshotBufferLength"};

// Test base for the multi-session HTTP objects: the constructor scripts the client and server
// commands, and Port() creates the single port that NewMultiClient and NewMultiServer both add to.
class HttpMultiServerTest : public ServerTest {
protected:
    HttpMultiServerTest() {
        // The id counters live in one map that each Create handler captures by shared_ptr, so the
        // counts outlive the constructor and keep rising across calls: the first client gets 4000,
        // the second 4001, and the first server 5000.
        auto ids = std::make_shared<std::map<std::string, std::int64_t>>(
            std::map<std::string, std::int64_t>{{"HTTP.MultiClient.Create", 4000}, {"HTTP.MultiServer.Create", 5000}});
        for (const auto& entry : *ids) {
            // The name is copied so that the handler keeps its own key into the map after the loop
            // moves on.
            const std::string name = entry.first;
            server.on(name, [ids, name](const RecursiveAttribute&) { return Pack(RemoteId((*ids)[name]++)); });
        }
        for (const std::string& command : kMultiSetters) server.reply(command, Pack());
        // The prefix becomes a std::string so that prefix + "..." concatenates text, since two C
        // strings cannot be added; each getter in this loop gets the same answer for clients and
        // servers.
        for (const char* side : {"HTTP.MultiClient.", "HTTP.MultiServer."}) {
            const std::string prefix = side;
            server.reply(prefix + "GetMaximumSegmentSize", Pack(std::int32_t{1460}));
            server.reply(prefix + "GetInitialWindowSize", Pack(std::int32_t{65535}));
            server.reply(prefix + "GetSlowStartThreshold", Pack(std::int32_t{4000}));
            server.reply(prefix + "GetCongestionAvoidanceAlgorithm", Pack(std::string("NewReno")));
            server.reply(prefix + "IsPragueEnabled", Pack(false));
            server.reply(prefix + "GetSnapshotInterval", Pack(std::int64_t{1000000000}));
            server.reply(prefix + "GetSnapshotBufferLength", Pack(std::int64_t{10}));
            // The cumulative snapshot is the two-entry map from MultiSample: ids 100 and 200 with
            // values 7 and 4096.
            server.reply(prefix + "GetCumulativeSnapshot", Pack(MultiSample(7, 4096)));
            // The history has 9 as its first field and two empty lists.
            server.reply(prefix + "GetHistory", Pack(MC::History(9, {}, {})));
        }
        // The getters below exist on one side only or take a different value per side, so each is
        // scripted by its full name.
        server.reply("HTTP.MultiClient.GetStatus", Pack(std::int32_t{120}));
        server.reply("HTTP.MultiClient.IsFinished", Pack(false));
        server.reply("HTTP.MultiClient.GetMaximumConcurrentConnectionAttempts", Pack(std::int32_t{3}));
        server.reply("HTTP.MultiClient.GetLocalPortRange", Pack(std::vector<std::int32_t>{1024, 2048}));
        server.reply("HTTP.MultiClient.IsWindowScaleEnabled", Pack(true));
        server.reply("HTTP.MultiClient.GetReceiveWindowScale", Pack(std::int32_t{4}));
        server.reply("HTTP.MultiClient.GetHTTPMethod", Pack(std::string("get")));
        server.reply("HTTP.MultiServer.GetPort", Pack(std::int32_t{80}));
        server.reply("HTTP.MultiServer.IsWindowScaleEnabled", Pack(std::int32_t{2}));
        server.reply("HTTP.MultiServer.GetWindowScaleFactor", Pack(std::int32_t{5}));
    }

    // Answers the batch commands with one record per id, from `record(id)`.
    template <class Record>
    void ServeBatch(const std::string& name, std::function<Record(std::int64_t)> record) {
        // The handler unpacks the vector of ids from the request and answers with record(id) for
        // each, in the same order, so the n-th record belongs to the n-th id; an empty id list
        // gets an empty vector.
        server.on(name, [record](const RecursiveAttribute& arguments) {
            std::vector<RemoteId> ids;
            Corvane::RPC::Detail::UnpackStructImpl(arguments, ids);
            std::vector<Record> records;
            for (const RemoteId& id : ids) records.push_back(record(id.asInt64()));
            return Pack(records);
        });
    }

    // Connecting, looking up the interface and creating the port happen on the first call only;
    // later calls return the same port without further requests.
    API::FlumenPort& Port() {
        if (!port) port = Connect()->InterfaceGetByName("trunk-1-1")->PortCreate();
        return *port;
    }
    // Each call adds a fresh object to the port, which takes the next id from the counting Create
    // handlers.
    API::HTTPMultiClient& NewMultiClient() { return *Port().ProtocolHttpMultiClientAdd(); }
    API::HTTPMultiServer& NewMultiServer() { return *Port().ProtocolHttpMultiServerAdd(); }

    // The requests since the last clearCalls, without the command list.
    std::vector<std::string> Sent() const { return Requests(server); }

    // Null until the first Port() call sets it.
    API::FlumenPort* port = nullptr;
};

}  // namespace HttpMultiTest
