/*
 * Client schedules of IGMP member sessions. Each constructor sends a create-schedule command on
 * its session and hands the returned id, with a name, to ScheduleHelper. The listen schedule also
 * keeps its filter and source texts locally, updating them only after the server took the change.
 */
#include "flumen/api/IGMPSchedules.h"

#include "flumen/communication/IGMPCommands.h"
#include "flumen/api/IGMPMemberSession.h"
#include "flumen/api/MulticastMembership.h"

namespace API {

namespace IGMPCC = Corvane::Communication::IGMP;

IGMPJoin::IGMPJoin(IGMPv1MemberSession& session)
    : ScheduleHelper(session, session.send<IGMPCC::CreateJoinSchedule>(), "IgmpJoin") {}
IGMPJoin::IGMPJoin(IGMPv2MemberSession& session)
    : ScheduleHelper(session, session.send<IGMPCC::CreateJoinSchedule>(), "IgmpJoin") {}
IGMPJoin::~IGMPJoin() = default;

IGMPLeave::IGMPLeave(IGMPv1MemberSession& session)
    : ScheduleHelper(session, session.send<IGMPCC::CreateLeaveSchedule>(), "IGMPLeave") {}
IGMPLeave::IGMPLeave(IGMPv2MemberSession& session)
    : ScheduleHelper(session, session.send<IGMPCC::CreateLeaveSchedule>(), "IGMPLeave") {}
IGMPLeave::~IGMPLeave() = default;

// A filter the server refuses takes the new schedule down again, and its
// remote object with it.
IGMPIPMulticastListen::IGMPIPMulticastListen(IGMPv3MemberSession& session)
    : ScheduleHelper(session, session.send<IGMPCC::CreateIPMulticastListenSchedule>(), "IpMulticastListen") {
    // Sent at once so the server's filter matches the initial Exclude held in filter_.
    SourceFilterSet(Exclude);
}

IGMPIPMulticastListen::~IGMPIPMulticastListen() = default;

void IGMPIPMulticastListen::SourceFilterSet(MulticastSourceFilter filter) {
    RequireAttached();
    // CheckedFilter runs before anything goes out, and Keep is reached only when the send
    // returned.
    Detail::SendChanging([&] { send<IGMPCC::Schedule::SetFilterMode>(Detail::CheckedFilter(filter)); }, filter_);
    filter_.Keep(filter);
}

MulticastSourceFilter IGMPIPMulticastListen::SourceFilterGet() const { return filter_.Get(); }

void IGMPIPMulticastListen::MulticastSourcesSet(std::vector<std::string> sources) {
    RequireAttached();
    // All texts are parsed before the send, so one bad text leaves both the server and sources_
    // unchanged.
    const auto parsed = Detail::ParsedSources<Corvane::IPv4Address>(sources);
    Detail::SendChanging([&] { send<IGMPCC::Schedule::SetSourceList>(parsed); }, sources_);
    sources_.Keep(std::move(sources));
}

std::vector<std::string> IGMPIPMulticastListen::MulticastSourcesGet() const { return sources_.Get(); }

}  // namespace API
