// The TCP view of HTTP request sessions (model: SimTcp.h):
//
//   "TCP.SessionInfo.Create"  [HTTP session information id] -> id
//   "TCP.SessionInfo.GetConnectionState" [id] -> INT32 1..11
//   "TCP.SessionInfo.GetCongestionAvoidanceAlgorithm" | "GetMaximumSegmentSize" | "IsPragueEnabled" [id]
//                                        -> the setting of the side's client or server
//   "TCP.SessionInfo.GetCumulativeSnapshot"      [id] -> [INT64 time, counter map]   (and "/Batch")
//   "TCP.SessionInfo.GetCombinedSnapshotHistory" [id] -> [INT64 time, interval maps, cumulative maps],
//                                                        the whole buffer (and "/Batch")
//   "TCP.SessionInfo.GetIntervalDuration" | "SetIntervalDuration" | "GetBufferLength" | "SetIntervalBufferLength"
//
// and the controls
//
//   "Sim.TCP.SetCounter"  [id, INT32 counter, INT64 value]  the counter reads the value from now on
//   "Sim.TCP.DropCounter" [id, INT32 counter]               the answers leave the counter out
#include <optional>
#include <string>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/communication/TCPCommands.h"
#include "SimHttp.h"
#include "SimServer.h"
#include "SimTcp.h"

namespace {

namespace CC = Corvane::Communication;
namespace TI = CC::TCP::SessionInfo;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimHttpClient;
using Flumen::Sim::SimHttpServer;
using Flumen::Sim::SimHttpSessionInfo;
using Flumen::Sim::SimServer;
using Flumen::Sim::SimTcpSessionInfo;

}  // namespace

FLUMEN_SIM_COMMAND_AREA(TCPSessionInfo) {
    auto info = [&sim](const RemoteId& id) -> SimTcpSessionInfo& { return sim.objects().get<SimTcpSessionInfo>(id); };
    auto now = [&sim] { return sim.clock().now(); };
    // The setting of the side's HTTP client, or of the server it reached.
    struct Side {
        // These defaults are the answer when the session's client no longer exists.
        std::string algorithm = "newreno";
        std::int32_t mss = 1460;
        bool prague = false;
    };
    auto side = [&sim, info](const RemoteId& id) {
        const SimTcpSessionInfo& tcp = info(id);
        Side result;
        // The server side takes the server the client reached; if that server is gone, the
        // client's own settings stand.
        if (const SimHttpClient* client = sim.objects().find<SimHttpClient>(tcp.client)) {
            result = {client->congestionAvoidance, client->maximumSegmentSize, client->prague};
            if (tcp.serverSide && client->server)
                if (const SimHttpServer* server = sim.objects().find<SimHttpServer>(*client->server))
                    result = {server->congestionAvoidance, server->maximumSegmentSize, server->prague};
        }
        return result;
    };
    auto snapshot = [&sim, info, now](const RemoteId& id) {
        // One clock reading is used for the record's time and both times passed to counters, so
        // they cannot disagree.
        const std::int64_t at = now();
        return TI::Snapshot(at, info(id).counters(sim.objects(), at, at));
    };
    // Answers the whole sampler buffer, evaluated against the current objects at this moment.
    auto history = [&sim, info, now](const RemoteId& id) { return info(id).history(sim.objects(), now()); };

    sim.command<TI::Create>([&sim](ClientSession& session, const RemoteId& httpInfo) {
        const SimHttpSessionInfo& http = sim.objects().get<SimHttpSessionInfo>(httpInfo);
        // The new info keeps the client id and side of the HTTP session, not a reference to it, so
        // later lookups go through find and can miss.
        SimTcpSessionInfo& created = sim.objects().create<SimTcpSessionInfo>(&session, http.client, http.serverSide);
        // The sampler starts from the client's TCP history settings; without the client it keeps
        // its own defaults.
        if (const SimHttpClient* client = sim.objects().find<SimHttpClient>(http.client)) {
            created.sampler.setIntervalDuration(client->tcpHistoryInterval);
            created.sampler.setBufferLength(client->tcpHistoryBufferLength);
        }
        return created.getRemoteId();
    });
    // The state is computed from the objects at the current time on each call, not stored.
    sim.command<TI::GetConnectionState>([&sim, info, now](const RemoteId& id) { return info(id).state(sim.objects(), now()); });
    sim.command<TI::GetCongestionAvoidanceAlgorithm>([side](const RemoteId& id) { return side(id).algorithm; });
    sim.command<TI::GetMaximumSegmentSize>([side](const RemoteId& id) { return side(id).mss; });
    sim.command<TI::IsPragueEnabled>([side](const RemoteId& id) { return side(id).prague; });
    sim.command<TI::GetCumulativeSnapshot>(snapshot);
    // Each id gets its own clock reading through snapshot, so the timestamps within one batch
    // answer can differ. Answers come in id order.
    sim.command(CC::WireName<TI::GetCumulativeSnapshot>() + "/Batch", [snapshot](const std::vector<RemoteId>& ids) {
        std::vector<TI::Snapshot> answers;
        for (const RemoteId& id : ids) answers.push_back(snapshot(id));
        return answers;
    });
    sim.command<TI::GetCombinedSnapshotHistory>(history);
    // Same per-id evaluation as the batch above, in the order the ids were given.
    sim.command(CC::WireName<TI::GetCombinedSnapshotHistory>() + "/Batch",
                [history](const std::vector<RemoteId>& ids) {
                    std::vector<TI::History> answers;
                    for (const RemoteId& id : ids) answers.push_back(history(id));
                    return answers;
                });
    // Interval duration and buffer length go straight to the sampler, with no range check here.
    sim.command<TI::GetIntervalDuration>([info](const RemoteId& id) { return info(id).sampler.intervalDuration(); });
    sim.command<TI::SetIntervalDuration>(
        [info](const RemoteId& id, std::int64_t nanoseconds) { info(id).sampler.setIntervalDuration(nanoseconds); });
    sim.command<TI::GetBufferLength>([info](const RemoteId& id) { return info(id).sampler.bufferLength(); });
    sim.command<TI::SetIntervalBufferLength>(
        [info](const RemoteId& id, std::int64_t length) { info(id).sampler.setBufferLength(length); });

    // Removing the counter from dropped first lets a dropped counter reappear with the value. A
    // later set replaces an earlier one.
    sim.controlCommand("Sim.TCP.SetCounter", [info](const RemoteId& id, std::int32_t counter, std::int64_t value) {
        SimTcpSessionInfo& target = info(id);
        target.dropped.erase(counter);
        target.overrides[counter] = value;
    });
    // Removing the override keeps a counter in at most one of overrides and dropped.
    sim.controlCommand("Sim.TCP.DropCounter", [info](const RemoteId& id, std::int32_t counter) {
        SimTcpSessionInfo& target = info(id);
        target.overrides.erase(counter);
        target.dropped.insert(counter);
    });
}
