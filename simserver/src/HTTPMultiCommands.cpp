// Multi-session HTTP clients and servers between ports (model: SimHttpMulti.h):
//
//   "HTTP.MultiClient.Create" [port id] -> id     "HTTP.MultiServer.Create" [port id] -> id
//   "HTTP.MultiClient.Set..." / "HTTP.MultiServer.Set..." [id, value]   every setting kept
//   "HTTP.MultiClient.Get..." / "Is..."  [id]   the setting, or the flow's state
//   "HTTP.MultiClient.Start", "Stop"; "HTTP.MultiServer.Start", "Stop"
//   "HTTP.MultiClient.GetStatus" [id] -> 100 configuration, 110 scheduled, 120 running,
//                                        130 finished, 140 stopped
//   "...GetCumulativeSnapshot" [id] -> counter map; "...GetHistory" [id] -> the whole
//   sample buffer; both also as "/Batch" [[id, ...]]
//
// Refused: a client's Start without remote address or port (IncompleteConfig),
// a TCP port above 65535 (InvalidPortNumber), a window scale outside 0..8
// (InvalidWindowScaleFactor), an unknown congestion-avoidance algorithm
// (InvalidCongestionAvoider) or HTTP method (InvalidConfig).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/HTTPMultiCommands.h"
#include "flumen/communication/ServerErrors.h"
#include "SimHttpMulti.h"
#include "SimHttpMultiLinks.h"
#include "SimPortChild.h"
#include "SimSampledCommands.h"
#include "SimServer.h"
#include "SimSetting.h"
#include "SimTcpOptions.h"

namespace {

namespace CC = Corvane::Communication;
namespace MC = CC::HTTP::MultiClient;
namespace MS = CC::HTTP::MultiServer;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::CheckedTcpPort;
using Flumen::Sim::CheckedWindowScale;
using Flumen::Sim::SettingCommand;
using Flumen::Sim::SimHttpMultiBytes;
using Flumen::Sim::SimHttpMultiClient;
using Flumen::Sim::SimHttpMultiServer;
using Flumen::Sim::SimHttpMultiTotals;
using Flumen::Sim::SimSampler;
using Flumen::Sim::SimServer;

// Window scale bound for multi clients and servers, lower than the single-request commands' 14: 8
// passes and 9 is refused.
constexpr std::int32_t kMaximumWindowScale = 8;

std::string CheckedMethod(const std::string& text) {
    // The match is exact and case-sensitive against the seven methods, so "GET" is kept while
    // "get" or "PATCH" is refused with the given text.
    static constexpr std::array<const char*, 7> kKnown = {"OPTIONS", "GET", "HEAD", "POST", "PUT", "DELETE", "TRACE"};
    if (std::find(kKnown.begin(), kKnown.end(), text) == kKnown.end()) throw CC::InvalidConfig(text);
    return text;
}

// The clock's time, up to which the flows have shared their links.
std::int64_t SettledNow(SimServer& sim) {
    // Flows are settled up to now before any figure is read, so every command that uses this time
    // sees link sharing brought up to date.
    const std::int64_t now = sim.clock().now();
    Flumen::Sim::SettleHttpMultiFlows(sim, now);
    return now;
}

// What a client or server did up to one time.
struct Figures {
    // Counts that SimHttpMultiAdd fills in. finished is only ever set from a single client's
    // status.
    SimHttpMultiTotals totals;
    SimHttpMultiBytes bytes;
    bool finished = false;
};

Figures ClientFigures(const SimHttpMultiClient& client, std::int64_t at) {
    // The figures start empty, and the client's totals at `at` are added, split into totals and
    // bytes.
    Figures figures;
    Flumen::Sim::SimHttpMultiAdd(figures.totals, figures.bytes, client.totals(at));
    const SimHttpMultiClient::Status status = client.status(at);
    // Stopped counts as finished here, just as it does in IsFinished.
    figures.finished = status == SimHttpMultiClient::Status::Finished || status == SimHttpMultiClient::Status::Stopped;
    return figures;
}

// Over every flow that reached the server.
Figures ServerFigures(SimServer& sim, const SimHttpMultiServer& server, std::int64_t at) {
    Figures figures;
    // Walks every multi client and adds only those whose server is this one, so the cost grows
    // with the number of multi clients. finished is left false for a server.
    for (const SimHttpMultiClient* client : sim.objects().all<SimHttpMultiClient>())
        if (client->server() == server.getRemoteId())
            Flumen::Sim::SimHttpMultiAdd(figures.totals, figures.bytes, client->totals(at));
    return figures;
}

// What happened after `earlier`: counts subtract, the running state is the later one's.
Figures Since(const Figures& later, const Figures& earlier) {
    // Copies the later figures, so finished and lastTransfer keep the later values, then subtracts
    // each count.
    Figures figures = later;
    SimHttpMultiTotals& t = figures.totals;
    t.payload -= earlier.totals.payload;
    t.attempted -= earlier.totals.attempted;
    t.established -= earlier.totals.established;
    t.refused -= earlier.totals.refused;
    t.abortedAttempts -= earlier.totals.abortedAttempts;
    t.finished -= earlier.totals.finished;
    t.aborted -= earlier.totals.aborted;
    figures.bytes.sent -= earlier.bytes.sent;
    figures.bytes.received -= earlier.bytes.received;
    // With no bytes in the interval, both transfer times are zeroed. Otherwise the first transfer
    // is raised to at least the earlier figures' last transfer: a first of 200 with an earlier
    // last of 500 gives 500.
    if (figures.bytes.sent == 0 && figures.bytes.received == 0) t.firstTransfer = t.lastTransfer = 0;
    else if (earlier.totals.lastTransfer) t.firstTransfer = std::max(t.firstTransfer, earlier.totals.lastTransfer);
    return figures;
}

// The snapshot and history commands of one kind, and their batches.
template <class Object, class GetSnapshot, class GetHistory, class Figure>
void ResultCommands(SimServer& sim, bool clientSide, Figure figure) {
    // Turns figures into a counter map, with clientSide choosing client or server counters,
    // stamped with a time and the interval duration.
    auto map = [clientSide](const Figures& figures, std::int64_t at, std::int64_t interval) {
        return Flumen::Sim::SimHttpMultiCounters(figures.totals, figures.bytes, clientSide, at, interval,
                                                 figures.finished);
    };
    auto snapshot = [figure, map](SimServer& sim, Object& object) {
        // A snapshot starts the sampler at the settled current time and counts everything up to
        // it.
        const std::int64_t now = SettledNow(sim);
        object.sampler.start(now);
        return map(figure(object, now), now, object.sampler.intervalDuration());
    };
    auto history = [figure, map](SimServer& sim, Object& object) {
        // The duration is read once before history runs, so every map in the reply carries the
        // same interval.
        const std::int64_t interval = object.sampler.intervalDuration();
        return object.sampler.template history<MC::CounterMap>(
            SettledNow(sim), [&](const SimSampler::Window& window) {
                const Figures cumulative = figure(object, window.end);
                // The first window is its own interval. Later windows subtract figures taken one
                // nanosecond before the window's stamp, and those figures are recomputed for each
                // window.
                const Figures part = window.first ? cumulative : Since(cumulative, figure(object, window.stamp - 1));
                // The cumulative map comes first and the interval map second, both stamped with
                // the window's start.
                return std::make_pair(map(cumulative, window.stamp, interval), map(part, window.stamp, interval));
            });
    };
    Flumen::Sim::ResultFetch<GetSnapshot, Object>(sim, snapshot);
    Flumen::Sim::ResultFetch<GetHistory, Object>(sim, history);
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(HTTPMulti) {
    auto client = [&sim](const RemoteId& id) -> SimHttpMultiClient& { return sim.objects().get<SimHttpMultiClient>(id); };
    auto server = [&sim](const RemoteId& id) -> SimHttpMultiServer& { return sim.objects().get<SimHttpMultiServer>(id); };
    // Every command that reads or changes flow state gets its time through this, which settles the
    // flows first.
    auto now = [&sim] { return SettledNow(sim); };

    // Clients.
    sim.command<MC::Create>([&sim](ClientSession& session, const RemoteId& portId) {
        return Flumen::Sim::CreateOnPort<SimHttpMultiClient>(sim, session, portId);
    });
    sim.command<MC::Destroy>([&sim, client, now](const RemoteId& id) {
        // The client is stopped at the current time before it is removed from its port.
        client(id).stop(sim, now());
        Flumen::Sim::DestroyOnPort(sim, id, client(id).port);
    });
    sim.command<MC::Start>([&sim, client, now](const RemoteId& id) { client(id).start(sim, now()); });
    sim.command<MC::Stop>([&sim, client, now](const RemoteId& id) { client(id).stop(sim, now()); });
    sim.command<MC::GetStatus>(
        [client, now](const RemoteId& id) { return 100 + 10 * static_cast<std::int32_t>(client(id).status(now())); });
    sim.command<MC::IsFinished>([client, now](const RemoteId& id) {
        const SimHttpMultiClient::Status status = client(id).status(now());
        return status == SimHttpMultiClient::Status::Finished || status == SimHttpMultiClient::Status::Stopped;
    });
    SettingCommand<MC::SetTotalDuration>(sim, &SimHttpMultiClient::totalDuration);
    SettingCommand<MC::SetTotalSize>(sim, &SimHttpMultiClient::totalSize);
    SettingCommand<MC::SetSessionDuration>(sim, &SimHttpMultiClient::sessionDuration);
    SettingCommand<MC::SetSessionSize>(sim, &SimHttpMultiClient::sessionSize);
    SettingCommand<MC::SetSessionRateLimit>(sim, &SimHttpMultiClient::sessionRateLimit);
    SettingCommand<MC::SetMaximumConcurrentRequests>(sim, &SimHttpMultiClient::maximumConcurrentRequests);
    SettingCommand<MC::SetCumulativeConnectionLimit>(sim, &SimHttpMultiClient::cumulativeConnectionLimit);
    SettingCommand<MC::SetMaximumConcurrentConnectionAttempts>(sim,
                                                              &SimHttpMultiClient::maximumConcurrentConnectionAttempts);
    sim.command<MC::GetMaximumConcurrentConnectionAttempts>(
        [client](const RemoteId& id) { return client(id).maximumConcurrentConnectionAttempts; });
    SettingCommand<MC::SetRemoteAddress>(sim, &SimHttpMultiClient::remoteAddress);
    // Takes a plain integer and leaves the port limit to CheckedTcpPort.
    sim.command<MC::SetRemotePort>(
        [client](const RemoteId& id, std::int32_t port) { client(id).remotePort = CheckedTcpPort(port); });
    sim.command<MC::SetLocalPortRange>([client](const RemoteId& id, std::int32_t first, std::int32_t last) {
        // Each end is checked on its own, and the first is stored before the last is checked. A
        // refused last port therefore leaves the new first port in place.
        client(id).localPortFirst = CheckedTcpPort(first);
        client(id).localPortLast = CheckedTcpPort(last);
    });
    sim.command<MC::GetLocalPortRange>([client](const RemoteId& id) {
        // Returned as [first, last].
        return std::vector<std::int32_t>{client(id).localPortFirst, client(id).localPortLast};
    });
    Flumen::Sim::TcpOptionCommands<SimHttpMultiClient, FLUMEN_SIM_TCP_OPTION_COMMANDS(MC)>(sim);
    SettingCommand<MC::SetWindowScaleEnabled>(sim, &SimHttpMultiClient::windowScaling);
    sim.command<MC::IsWindowScaleEnabled>([client](const RemoteId& id) { return client(id).windowScaling; });
    sim.command<MC::SetReceiveWindowScale>([client](const RemoteId& id, std::int32_t scale) {
        client(id).windowScale = CheckedWindowScale(scale, kMaximumWindowScale);
    });
    sim.command<MC::GetReceiveWindowScale>([client](const RemoteId& id) { return client(id).windowScale; });
    SettingCommand<MC::SetPragueEnabled>(sim, &SimHttpMultiClient::prague);
    sim.command<MC::IsPragueEnabled>([client](const RemoteId& id) { return client(id).prague; });
    SettingCommand<MC::SetTypeOfService>(sim, &SimHttpMultiClient::typeOfService);
    SettingCommand<MC::SetFlowLabel>(sim, &SimHttpMultiClient::flowLabel);
    sim.command<MC::SetHTTPMethod>(
        [client](const RemoteId& id, const std::string& method) { client(id).method = CheckedMethod(method); });
    sim.command<MC::GetHTTPMethod>([client](const RemoteId& id) { return client(id).method; });
    SettingCommand<MC::SetInitialTimeToWait>(sim, &SimHttpMultiClient::initialTimeToWait);
    Flumen::Sim::SamplingSettings<SimHttpMultiClient, MC::GetSnapshotInterval, MC::SetSnapshotInterval,
                                  MC::GetSnapshotBufferLength, MC::SetSnapshotBufferLength>(sim);
    // true selects the client-side counters.
    ResultCommands<SimHttpMultiClient, MC::GetCumulativeSnapshot, MC::GetHistory>(
        sim, true, [](const SimHttpMultiClient& object, std::int64_t at) { return ClientFigures(object, at); });

    // Servers.
    sim.command<MS::Create>([&sim](ClientSession& session, const RemoteId& portId) {
        return Flumen::Sim::CreateOnPort<SimHttpMultiServer>(sim, session, portId);
    });
    sim.command<MS::Destroy>([&sim, server](const RemoteId& id) { Flumen::Sim::DestroyOnPort(sim, id, server(id).port); });
    // Start and Stop only set the flag; unlike the single-request server, no other server's TCP
    // port is checked.
    sim.command<MS::Start>([server](const RemoteId& id) { server(id).started = true; });
    sim.command<MS::Stop>([server](const RemoteId& id) { server(id).started = false; });
    sim.command<MS::SetPort>(
        [server](const RemoteId& id, CC::PositiveInt32 port) { server(id).tcpPort = CheckedTcpPort(port); });
    sim.command<MS::GetPort>([server](const RemoteId& id) { return server(id).tcpPort; });
    Flumen::Sim::TcpOptionCommands<SimHttpMultiServer, FLUMEN_SIM_TCP_OPTION_COMMANDS(MS)>(sim);
    SettingCommand<MS::SetWindowScaleEnabled>(sim, &SimHttpMultiServer::windowScaling);
    // Reported as 1 or 0.
    sim.command<MS::IsWindowScaleEnabled>([server](const RemoteId& id) { return server(id).windowScaling ? 1 : 0; });
    sim.command<MS::SetWindowScaleFactor>([server](const RemoteId& id, std::int32_t scale) {
        server(id).windowScaleFactor = CheckedWindowScale(scale, kMaximumWindowScale);
    });
    sim.command<MS::GetWindowScaleFactor>([server](const RemoteId& id) { return server(id).windowScaleFactor; });
    SettingCommand<MS::SetPragueEnabled>(sim, &SimHttpMultiServer::prague);
    sim.command<MS::IsPragueEnabled>([server](const RemoteId& id) { return server(id).prague; });
    Flumen::Sim::SamplingSettings<SimHttpMultiServer, MS::GetSnapshotInterval, MS::SetSnapshotInterval,
                                  MS::GetSnapshotBufferLength, MS::SetSnapshotBufferLength>(sim);
    ResultCommands<SimHttpMultiServer, MS::GetCumulativeSnapshot, MS::GetHistory>(
        sim, false, [&sim](const SimHttpMultiServer& object, std::int64_t at) { return ServerFigures(sim, object, at); });
}
