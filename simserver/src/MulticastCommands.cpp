// The commands of multicast membership, for IGMP (hosts on an IPv4 stack)
// and MLD (hosts on an IPv6 stack), model: SimMulticast.h. For <F> = IGMP:
//
//   "IGMP.Create"              [stack id]                   -> the host's id
//   "IGMP.Destroy"             [host id]                    -> LIST []  (its sessions stay until their own destroy)
//   "IGMP.CreateSession"       [host id, INT32 version 1..3, STRING group] -> the session's id
//   "IGMP.DestroySession"      [session id]                 -> LIST []  (its schedules go with it)
//   "IGMP.Join" / "IGMP.Leave" [session id]                 -> LIST []  (versions 1 and 2)
//   "IGMP.IPMulticastListen"   [session id, INT32 filter 0/1, LIST of STRING sources] -> LIST []  (version 3)
//   "IGMP.CreateJoinSchedule" / "IGMP.CreateLeaveSchedule" / "IGMP.CreateIPMulticastListenSchedule"
//                              [session id]                 -> a schedule id (driven by "Schedule.*")
//   "IGMP.Schedule.SetFilterMode" [schedule id, INT32 0/1]  -> LIST []
//   "IGMP.Schedule.SetSourceList" [schedule id, LIST of STRING] -> LIST []
//
// and the same for <F> = MLD with "StartListening" and "StopListening" in
// place of "Join" and "Leave", versions 1 and 2 (2 listens), IPv6 addresses;
// The counters, protocol-wide (on a host) and per session:
//
//   "<F>.ProtocolInfo.Create"  [host id]    -> the counters' id
//   "IGMP.SessionInfo.CreateMemberInfo", "MLD.SessionInfo.CreateSessionInfo" [session id] -> the counters' id
//   "<F>.ProtocolInfo.GetCumulativeSnapshot", "<F>.SessionInfo.GetCumulativeSnapshot" [counters id]
//                              -> [INT64 time stamp, counter map] (and "/Batch")
//   "<F>.ProtocolInfo.Destroy", "<F>.SessionInfo.Destroy" [counters id] -> LIST []
//
// A session counts what its actions and fired schedules sent (reports by
// version, leaves or dones) and the queries it received; a host counts those
// of its sessions. And the controls
//
//   "Sim.GetMulticastSession"  [session id] -> [INT32 member, INT64 reports, INT64 leaves, INT32 filter, [sources]]
//   "Sim.InjectMulticastQuery" [host id]    -> LIST []  (every session of the host receives a query)
//   "Sim.SetMulticastCounters" [counters id, counter map] -> LIST []  (answered as it is from then on)
//
// Groups and sources must be addresses of the family; a version outside the
// family's, an action of another version, or a filter other than 0 and 1 is
// refused with InvalidConfig.
#include <cstdint>
#include <string>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/AddressSupport.h"
#include "flumen/communication/MulticastCounterTypes.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/address/IPv4Address.h"
#include "flumen/address/IPv6Address.h"
#include "flumen/rpc/Pack.h"
#include "SimLayer3.h"
#include "SimMulticast.h"
#include "SimServer.h"

namespace {

namespace CC = Corvane::Communication;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimIPv4Stack;
using Flumen::Sim::SimIPv6Stack;
using Corvane::RPC::RecursiveAttribute;
using Flumen::Sim::SimListenSchedule;
using Flumen::Sim::SimMulticastCounters;
using Flumen::Sim::SimMulticastHost;
using Flumen::Sim::SimMulticastSession;
using Flumen::Sim::SimSchedule;
using Flumen::Sim::SimServer;

// What tells the two families apart.
struct MulticastFamily {
    std::string name;
    bool ipv6;
    std::int32_t lastVersion;
    // The version whose sessions listen with a filter; the others join and leave.
    std::int32_t listeningVersion;
    const char* join;
    const char* leave;
    const char* listen;
};

std::string CheckedAddress(const MulticastFamily& family, const std::string& text) {
    if (family.ipv6) {
        Corvane::IPv6Address address;
        if (text.empty() || !address.assign(text)) throw CC::BadIPv6Address(text);
        return address.toString();
    }
    Corvane::IPv4Address address;
    if (!address.assign(text)) throw CC::BadIPv4Address(text);
    return address.toString();
}

// Sources arrive as one address node each.
template <class Address>
std::vector<std::string> CheckedSources(const MulticastFamily& family, const std::vector<Address>& addresses) {
    std::vector<std::string> sources;
    for (const Address& address : addresses) sources.push_back(CheckedAddress(family, address.toString()));
    return sources;
}

void CheckFilter(std::int32_t mode) {
    if (mode != 0 && mode != 1) throw CC::InvalidConfig("filter mode out of range: " + std::to_string(mode));
}

void DestroySession(SimServer& sim, const RemoteId& id) {
    if (auto* session = sim.objects().find<SimMulticastSession>(id))
        for (const RemoteId& schedule : session->schedules) sim.objects().destroy(schedule);
    sim.objects().destroy(id);
}

// What a session or a host sent and received, by the identifiers of the
// family's counter tables.
struct MulticastTally {
    std::int64_t queries = 0;
    std::int64_t reports[4] = {0, 0, 0, 0};  // by version
    std::int64_t leaves = 0;

    void add(const SimMulticastSession& session) {
        queries += session.queries;
        reports[session.version] += session.reports;
        leaves += session.leaves;
    }
    std::int64_t allReports() const { return reports[1] + reports[2] + reports[3]; }

    CC::Multicast::CounterMap map(bool ipv6, bool protocolWide) const {
        CC::Multicast::CounterMap counters;
        const std::int64_t tx = allReports() + leaves;
        auto put = [&counters](std::int32_t id, std::int64_t value) { counters[id] = value; };
        put(100, queries);
        put(101, queries);
        if (!ipv6 && protocolWide) {
            for (std::int32_t id = 102; id <= 109; ++id) put(id, 0);
            put(108, queries);
            put(200, tx), put(201, allReports()), put(202, reports[1]), put(203, reports[2]), put(204, leaves),
                put(205, reports[3]);
        } else if (!ipv6) {
            put(102, 0), put(103, 0);
            put(200, tx), put(201, reports[1]), put(202, reports[2]), put(203, leaves), put(204, reports[3]);
        } else if (protocolWide) {
            for (std::int32_t id = 102; id <= 107; ++id) put(id, 0);
            put(106, queries);
            put(200, tx), put(201, allReports()), put(202, reports[1]), put(203, leaves), put(204, reports[2]);
        } else {
            put(102, 0);
            put(200, tx), put(201, reports[1]), put(202, leaves), put(203, reports[2]);
        }
        return counters;
    }
};

template <class Address>
void RegisterMulticastFamily(SimServer& sim, const MulticastFamily& family) {
    auto session = [&sim](const RemoteId& id) -> SimMulticastSession& {
        return sim.objects().get<SimMulticastSession>(id);
    };
    // The session of an action, which must be of the right kind.
    auto acting = [session, family](const RemoteId& id, bool listening) -> SimMulticastSession& {
        SimMulticastSession& target = session(id);
        if ((target.version == family.listeningVersion) != listening)
            throw CC::InvalidConfig("not an action of a version " + std::to_string(target.version) + " session");
        return target;
    };
    auto listenSchedule = [&sim](const RemoteId& id) -> SimListenSchedule& {
        return sim.objects().get<SimListenSchedule>(id);
    };

    sim.command(family.name + ".Create", [&sim, family](ClientSession& client, const RemoteId& stackId) {
        const bool known = family.ipv6 ? sim.objects().find<SimIPv6Stack>(stackId) != nullptr
                                       : sim.objects().find<SimIPv4Stack>(stackId) != nullptr;
        if (!known) throw CC::InvalidConfig("no " + std::string(family.ipv6 ? "IPv6" : "IPv4") + " stack");
        return sim.objects().create<SimMulticastHost>(&client, stackId).getRemoteId();
    });
    // The sessions stay until their own destroy (MLD hosts go before their
    // sessions) or the end of the connection.
    sim.command(family.name + ".Destroy", [&sim](const RemoteId& id) {
        sim.objects().get<SimMulticastHost>(id);
        sim.objects().destroy(id);
    });
    sim.command(family.name + ".CreateSession", [&sim, family](ClientSession& client, const RemoteId& hostId,
                                                               std::int32_t version, const std::string& group) {
        sim.objects().get<SimMulticastHost>(hostId);
        if (version < 1 || version > family.lastVersion)
            throw CC::InvalidConfig("version out of range: " + std::to_string(version));
        return sim.objects()
            .create<SimMulticastSession>(&client, hostId, version, CheckedAddress(family, group))
            .getRemoteId();
    });
    sim.command(family.name + ".DestroySession", [&sim, session](const RemoteId& id) {
        session(id);
        DestroySession(sim, id);
    });
    sim.command(family.name + "." + family.join, [acting](const RemoteId& id) { acting(id, false).join(); });
    sim.command(family.name + "." + family.leave, [acting](const RemoteId& id) { acting(id, false).leave(); });
    sim.command(family.name + "." + family.listen,
                [acting, family](const RemoteId& id, std::int32_t mode, const std::vector<Address>& sources) {
                    CheckFilter(mode);
                    acting(id, true).listen(mode, CheckedSources(family, sources));
                });

    // A schedule fires its session's action, if the session is still there.
    auto createSchedule = [&sim, acting](const std::string& name, bool listening, SimSchedule::Action action,
                                         bool withSettings) {
        sim.command(name, [&sim, acting, listening, action, withSettings](ClientSession& client, const RemoteId& id) {
            SimMulticastSession& owner = acting(id, listening);
            const RemoteId created =
                withSettings ? sim.objects().create<SimListenSchedule>(&client, id, action).getRemoteId()
                             : sim.objects().create<SimSchedule>(&client, id, action).getRemoteId();
            owner.schedules.push_back(created);
            return created;
        });
    };
    auto onSession = [](void (*act)(SimMulticastSession&)) {
        return [act](SimServer& server, SimSchedule& schedule) {
            if (auto* target = server.objects().find<SimMulticastSession>(schedule.owner)) act(*target);
        };
    };
    createSchedule(family.name + ".Create" + family.join + "Schedule", false,
                   onSession([](SimMulticastSession& s) { s.join(); }), false);
    createSchedule(family.name + ".Create" + family.leave + "Schedule", false,
                   onSession([](SimMulticastSession& s) { s.leave(); }), false);
    createSchedule(family.name + ".Create" + family.listen + "Schedule", true,
                   [](SimServer& server, SimSchedule& schedule) {
                       auto& settings = static_cast<SimListenSchedule&>(schedule);
                       if (auto* target = server.objects().find<SimMulticastSession>(schedule.owner))
                           target->listen(settings.filterMode, settings.sources);
                   },
                   true);
    sim.command(family.name + ".Schedule.SetFilterMode", [listenSchedule](const RemoteId& id, std::int32_t mode) {
        CheckFilter(mode);
        listenSchedule(id).filterMode = mode;
    });
    sim.command(family.name + ".Schedule.SetSourceList",
                [listenSchedule, family](const RemoteId& id, const std::vector<Address>& sources) {
                    listenSchedule(id).sources = CheckedSources(family, sources);
                });

    auto createCounters = [&sim](ClientSession& client, const RemoteId& owner, bool protocolWide) {
        return sim.objects().create<SimMulticastCounters>(&client, owner, protocolWide).getRemoteId();
    };
    sim.command(family.name + ".ProtocolInfo.Create", [&sim, createCounters](ClientSession& client, const RemoteId& id) {
        sim.objects().get<SimMulticastHost>(id);
        return createCounters(client, id, true);
    });
    sim.command(family.name + (family.ipv6 ? ".SessionInfo.CreateSessionInfo" : ".SessionInfo.CreateMemberInfo"),
                [session, createCounters](ClientSession& client, const RemoteId& id) {
                    session(id);
                    return createCounters(client, id, false);
                });
    auto snapshot = [&sim, family](const RemoteId& id) {
        const SimMulticastCounters& counters = sim.objects().get<SimMulticastCounters>(id);
        RecursiveAttribute::Children record;
        record.emplace_back(Corvane::RPC::Pack(sim.clock().now()));
        if (counters.override) {
            record.push_back(*counters.override);
        } else {
            MulticastTally tally;
            for (const SimMulticastSession* each : sim.objects().all<SimMulticastSession>())
                if (each->getRemoteId() == counters.owner || each->owner == counters.owner) tally.add(*each);
            record.push_back(Corvane::RPC::Pack(tally.map(family.ipv6, counters.protocolWide)));
        }
        return RecursiveAttribute(std::move(record));
    };
    for (const char* kind : {".ProtocolInfo", ".SessionInfo"}) {
        sim.command(family.name + kind + ".GetCumulativeSnapshot", snapshot);
        sim.command(family.name + kind + ".GetCumulativeSnapshot/Batch", [snapshot](const std::vector<RemoteId>& ids) {
            RecursiveAttribute::Children records;
            for (const RemoteId& id : ids) records.push_back(snapshot(id));
            return RecursiveAttribute(std::move(records));
        });
        sim.command(family.name + kind + ".Destroy", [&sim](const RemoteId& id) {
            sim.objects().get<SimMulticastCounters>(id);
            sim.objects().destroy(id);
        });
    }
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(Multicast) {
    RegisterMulticastFamily<Corvane::IPv4Address>(sim, {"IGMP", false, 3, 3, "Join", "Leave", "IPMulticastListen"});
    RegisterMulticastFamily<Corvane::IPv6Address>(sim, {"MLD", true, 2, 2, "StartListening", "StopListening", "IPMulticastListen"});

    sim.controlCommand("Sim.InjectMulticastQuery", [&sim](const RemoteId& hostId) {
        sim.objects().get<SimMulticastHost>(hostId);
        for (SimMulticastSession* session : sim.objects().all<SimMulticastSession>())
            if (session->owner == hostId) ++session->queries;
    });
    sim.controlCommand("Sim.SetMulticastCounters", [&sim](const RemoteId& id, const RecursiveAttribute& map) {
        sim.objects().get<SimMulticastCounters>(id).override = map;
    });
    sim.controlCommand("Sim.GetMulticastSession", [&sim](const RemoteId& id) {
        const SimMulticastSession& session = sim.objects().get<SimMulticastSession>(id);
        return Corvane::RPC::Detail::PackStruct(std::int32_t{session.member}, session.reports, session.leaves,
                                                session.filterMode, session.sources);
    });
}
