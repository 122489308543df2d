// The commands of the echo (ping) sessions of a port, for both families
// ("ICMPv4" and "ICMPv6", model: SimEcho.h):
//
//   "<F>.CreateSession"       [port id, INT32 identifier] -> the session's id
//   "<F>.DestroySession"      [id]                        -> LIST []
//   "<F>.SetDestinationIP"    [id, STRING]                -> LIST []  (an address of the family)
//   "<F>.SetDataSize"         [id, INT32 0..65500]        -> LIST []
//   "<F>.SetEchoLoopInterval" [id, INT64 > 0]             -> LIST []
//   "<F>.SetEchoLoopCount"    [id, INT64 >= 0]            -> LIST []
//   "ICMPv4.SetTTL", "ICMPv6.SetHopLimit"                 [id, INT32 0..255] -> LIST []
//   "ICMPv4.SetTypeOfService", "ICMPv6.SetTrafficClass"   [id, INT32 0..255] -> LIST []
//   "<F>.SendEchoRequest", "<F>.StartEchoLoop", "<F>.StopEchoLoop", "<F>.ClearStats" [id] -> LIST []
//   "<F>.SessionInfo.GetCumulativeSnapshot" [id] -> [time stamp, [rx requests, rx replies, tx requests, tx replies]]
//                                               (and "/Batch": [[ids]] -> one record per id)
//   "<F>.GetStats"            [id]                        -> the four counters alone
//
// Values out of range are refused with InvalidConfig and change nothing; an
// address of the other family (or none) with BadIPv4Address / BadIPv6Address.
#include <cstdint>
#include <string>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/ICMPCommands.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/address/IPv4Address.h"
#include "flumen/address/IPv6Address.h"
#include "SimEcho.h"
#include "SimLayer3.h"
#include "SimServer.h"

namespace {

namespace CC = Corvane::Communication;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimEchoSession;
using Flumen::Sim::SimIPv4Stack;
using Flumen::Sim::SimIPv6Stack;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimServer;

void CheckRange(std::int64_t value, std::int64_t low, std::int64_t high, const char* what) {
    if (value < low || value > high)
        throw CC::InvalidConfig(std::string(what) + " out of range: " + std::to_string(value));
}

// Whether a stack of another port than the session's holds the destination.
bool Answered(SimServer& sim, const SimEchoSession& session) {
    if (session.destination.empty()) return false;
    if (!session.ipv6) {
        for (const SimIPv4Stack* stack : sim.objects().all<SimIPv4Stack>())
            if (stack->owner != session.owner && stack->ip == session.destination) return true;
        return false;
    }
    Corvane::IPv6Address wanted;
    if (!wanted.assign(session.destination)) return false;
    for (const SimIPv6Stack* stack : sim.objects().all<SimIPv6Stack>()) {
        if (stack->owner == session.owner) continue;
        for (const auto* list : {&stack->manual, &stack->stateless})
            for (const auto& entry : *list)
                if (entry.address == wanted) return true;
    }
    return false;
}

CC::Detail::EchoSnapshot Counters(SimServer& sim, const SimEchoSession& session) {
    CC::Detail::EchoSnapshot counters;
    counters.txEchoRequests = session.requests(sim.clock().now());
    if (Answered(sim, session)) counters.rxEchoReplies = counters.txEchoRequests;
    return counters;
}

void RegisterEchoFamily(SimServer& sim, const std::string& family, bool ipv6) {
    auto session = [&sim](const RemoteId& id) -> SimEchoSession& { return sim.objects().get<SimEchoSession>(id); };
    auto now = [&sim] { return sim.clock().now(); };
    auto result = [&sim, session](const RemoteId& id) {
        return CC::Detail::EchoResult{sim.clock().now(), Counters(sim, session(id))};
    };

    sim.command(family + ".CreateSession",
                [&sim, ipv6](ClientSession& client, const RemoteId& portId, std::int32_t identifier) {
                    SimPort& port = sim.objects().get<SimPort>(portId);
                    const RemoteId id =
                        sim.objects().create<SimEchoSession>(&client, portId, ipv6, identifier).getRemoteId();
                    port.children.push_back(id);
                    return id;
                });
    sim.command(family + ".DestroySession", [&sim, session](const RemoteId& id) {
        session(id);
        sim.objects().destroy(id);
    });
    sim.command(family + ".SetDestinationIP", [session, ipv6](const RemoteId& id, const std::string& address) {
        if (ipv6) {
            Corvane::IPv6Address parsed;
            if (!parsed.assign(address)) throw CC::BadIPv6Address(address);
        } else {
            Corvane::IPv4Address parsed;
            if (!parsed.assign(address)) throw CC::BadIPv4Address(address);
            session(id).destination = parsed.toString();
            return;
        }
        session(id).destination = address;
    });
    sim.command(family + ".SetDataSize", [session](const RemoteId& id, std::int32_t size) {
        CheckRange(size, 0, 65500, "data size");
        session(id).dataSize = size;
    });
    sim.command(family + ".SetEchoLoopInterval", [session](const RemoteId& id, std::int64_t interval) {
        CheckRange(interval, 1, SimEchoSession::kOpen, "echo loop interval");
        session(id).interval = interval;
    });
    sim.command(family + ".SetEchoLoopCount", [session](const RemoteId& id, std::int64_t count) {
        CheckRange(count, 0, SimEchoSession::kOpen, "echo loop count");
        session(id).count = count;
    });
    sim.command(family + (ipv6 ? ".SetHopLimit" : ".SetTTL"), [session](const RemoteId& id, std::int32_t value) {
        CheckRange(value, 0, 255, "hop limit");
        session(id).hopLimit = value;
    });
    sim.command(family + (ipv6 ? ".SetTrafficClass" : ".SetTypeOfService"),
                [session](const RemoteId& id, std::int32_t value) {
                    CheckRange(value, 0, 255, "traffic class");
                    session(id).trafficClass = value;
                });
    sim.command(family + ".SendEchoRequest", [session](const RemoteId& id) { ++session(id).settled; });
    sim.command(family + ".StartEchoLoop", [session, now](const RemoteId& id) { session(id).start(now()); });
    sim.command(family + ".StopEchoLoop", [session, now](const RemoteId& id) { session(id).stop(now()); });
    sim.command(family + ".ClearStats", [session, now](const RemoteId& id) { session(id).clear(now()); });

    sim.command(family + ".SessionInfo.GetCumulativeSnapshot", result);
    sim.command(family + ".SessionInfo.GetCumulativeSnapshot/Batch", [result](const std::vector<RemoteId>& ids) {
        std::vector<CC::Detail::EchoResult> results;
        results.reserve(ids.size());
        for (const RemoteId& id : ids) results.push_back(result(id));
        return results;
    });
    sim.command(family + ".GetStats",
                [&sim, session](const RemoteId& id) { return Counters(sim, session(id)); });
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(ICMP) {
    RegisterEchoFamily(sim, "ICMPv4", false);
    RegisterEchoFamily(sim, "ICMPv6", true);
}
