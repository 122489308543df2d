// A scripted test server with one port on which HTTP clients (ids from 4000),
// servers (from 5000), session information (from 6000) and page-request
// schedules (from 7000) are made. Every setter is answered with nothing and
// every getter of a client with a fixed value, unless a test scripts it
// otherwise; the waits sleep through a recorder instead of the clock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flumen/api/HTTPClient.h"
#include "flumen/api/HTTPResultSnapshot.h"
#include "flumen/api/HTTPServer.h"
#include "flumen/api/HTTPSessionInfo.h"
#include "flumen/api/Schedule.h"
#include "flumen/api/WaitSleep.h"
#include "flumen/communication/HTTPTypes.h"
#include "ServerFixture.h"

namespace HttpTest {

using namespace ApiServersTest;
namespace CH = Corvane::Communication::HTTP;
using HttpCounterId = CH::SessionInfo::CounterId;

// Unpacks a recorded command's arguments as a remote id followed by one value of type T and
// returns that value, dropping the id. T needs a default constructor. A setter's arguments are
// read this way to see what it sent.
template <class T>
T HttpSecondArgument(const RecursiveAttribute& arguments) {
    RemoteId id;
    T value{};
    Corvane::RPC::Detail::UnpackStructImpl(arguments, id, value);
    return value;
}

// Fills the map through operator[], so a repeated id keeps its last value: {{id, 1}, {id, 2}}
// gives id mapped to 2.
inline CH::SessionInfo::CounterMap HttpCounters(
    std::initializer_list<std::pair<const HttpCounterId, std::int64_t>> entries) {
    CH::SessionInfo::CounterMap map;
    for (const auto& [id, value] : entries) map[id] = value;
    return map;
}

// Every "Set..." command of a client and a server that keeps nothing on the server side here.
inline const std::vector<std::string> kHttpSetters = {
    "HTTP.Client.Destroy", "HTTP.Client.SetRequestStartType", "HTTP.Client.StartRequest",
    "HTTP.Client.StopRequest", "HTTP.Client.RethrowException", "HTTP.Client.SetRequestSize",
    "HTTP.Client.SetRequestDuration", "HTTP.Client.SetRateLimit", "HTTP.Client.SetRequestPage",
    "HTTP.Client.SetLocalPort", "HTTP.Client.SetRemoteAddress", "HTTP.Client.SetRemotePort",
    "HTTP.Client.SetMethod", "HTTP.Client.SetMaximumSegmentSize", "HTTP.Client.SetInitialWindowSize",
    "HTTP.Client.SetWindowScaleEnabled", "HTTP.Client.SetReceiveWindowScale", "HTTP.Client.SetSlowStartThreshold",
    "HTTP.Client.SetCongestionAvoidanceAlgorithm", "HTTP.Client.SetPragueEnabled", "HTTP.Client.SetCaptureEnabled",
    "HTTP.Client.SetLatencyEnabled", "HTTP.Client.SetHistoryIntervalDuration",
    "HTTP.Client.SetHistoryIntervalBufferLength", "HTTP.Client.SetTcpHistoryIntervalDuration",
    "HTTP.Client.SetTcpHistoryIntervalBufferLength", "HTTP.Client.SetTypeOfService", "HTTP.Client.SetFlowLabel",
    "HTTP.SessionInfo.Destroy", "Schedule.Destroy", "Schedule.SetInitialTimeToWait", "HTTP.Server.Destroy",
    "HTTP.Server.Start", "HTTP.Server.Stop", "HTTP.Server.SetPort", "HTTP.Server.SetMaximumSegmentSize",
    "HTTP.Server.SetPragueEnabled", "HTTP.Server.StoreSessions", "HTTP.Server.SetHistoryIntervalDuration"};

class HttpServerTest : public ServerTest {
protected:
    HttpServerTest() {
        // The counters sit in one map that every handler captures by shared_ptr, so they outlive
        // the constructor. Each Create answers the current id and then increments it, so the first
        // client is 4000 and the second 4001, and server information for a client starts at 6500.
        auto ids = std::make_shared<std::map<std::string, std::int64_t>>(std::map<std::string, std::int64_t>{
            {"HTTP.Client.Create", 4000},
            {"HTTP.Server.Create", 5000},
            {"HTTP.SessionInfo.CreateClientInfo", 6000},
            {"HTTP.SessionInfo.CreateServerInfoForClient", 6500},
            {"HTTP.Client.CreatePageRequestSchedule", 7000}});
        for (const auto& entry : *ids) {
            const std::string name = entry.first;
            // The name is copied into the lambda because the handler runs long after this loop
            // iteration has ended.
            server.on(name, [ids, name](const RecursiveAttribute&) { return Pack(RemoteId((*ids)[name]++)); });
        }
        for (const std::string& command : kHttpSetters) server.reply(command, Pack());
        for (const char* step : {"ScheduleGroup.Prepare", "ScheduleGroup.Start", "ScheduleGroup.Stop"})
            server.reply(step, Pack());
        // Unlike the plain setters, this command answers with an empty map of URI parts to strings
        // instead of nothing.
        server.reply("HTTP.Client.SetRequestURI", Pack(std::map<CH::Client::UriInfoId, std::string>()));
        server.reply("HTTP.Client.GetRequestStatus", Pack(std::int32_t{100}));
        server.reply("HTTP.SessionInfo.GetRequestType", Pack(std::int32_t{1}));
        server.reply("HTTP.SessionInfo.GetRequestStatus", Pack(std::int32_t{130}));
        server.reply("HTTP.SessionInfo.GetRequestValue", Pack(std::int64_t{1500}));
        server.reply("HTTP.SessionInfo.GetMethod", Pack(std::string("get")));
        // A cumulative snapshot taken at 77 whose only counter, TimeSnapshotRequested, holds 88.
        server.reply("HTTP.SessionInfo.GetCumulativeSnapshot",
                     Pack(CH::SessionInfo::Snapshot(77, HttpCounters({{HttpCounterId::TimeSnapshotRequested, 88}}))));
        // Keeps the sleep function that was in place and installs a recorder that appends each
        // requested nanosecond count to sleeps. The destructor puts the kept one back, because the
        // recorder captures this and would otherwise stay installed after the fixture is gone.
        previousSleep_ = API::Detail::ReplaceWaitSleep([this](std::int64_t ns) { sleeps.push_back(ns); });
    }
    ~HttpServerTest() override { API::Detail::ReplaceWaitSleep(previousSleep_); }

    // Connects and creates the port on the first call only, on the interface named trunk-1-1, then
    // hands back that same port on every later call.
    API::FlumenPort& Port() {
        if (!port) port = Connect()->InterfaceGetByName("trunk-1-1")->PortCreate();
        return *port;
    }
    // Each call adds another client on the one port that Port() made, so all clients of a test
    // share it.
    API::HTTPClient& NewClient() { return *Port().ProtocolHttpClientAdd(); }
    API::HTTPServer& NewHttpServer() { return *Port().ProtocolHttpServerAdd(); }

    // The requests since the last clearCalls, without the command list.
    std::vector<std::string> Sent() const { return Requests(server); }

    // Null until Port() first runs; it is then set once and reused for the rest of the test.
    API::FlumenPort* port = nullptr;
    // The nanosecond values that waits passed to the recorder, in call order.
    std::vector<std::int64_t> sleeps;

private:
    // The sleep function that was installed before this fixture, put back by the destructor.
    API::Detail::SleepFunction previousSleep_;
};

}  // namespace HttpTest
