#include "IGMPSchedules.h"

#include "Corvane/Communication/IGMPCommands.h"
#include "IGMPMemberSession.h"
#include "MulticastMembership.h"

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
    SourceFilterSet(Exclude);
}

IGMPIPMulticastListen::~IGMPIPMulticastListen() = default;

void IGMPIPMulticastListen::SourceFilterSet(MulticastSourceFilter filter) {
    RequireAttached();
    send<IGMPCC::Schedule::SetFilterMode>(Detail::CheckedFilter(filter));
    filter_ = filter;
}

MulticastSourceFilter IGMPIPMulticastListen::SourceFilterGet() const { return filter_; }

void IGMPIPMulticastListen::MulticastSourcesSet(std::vector<std::string> sources) {
    RequireAttached();
    send<IGMPCC::Schedule::SetSourceList>(Detail::ParsedSources<Corvane::IPv4Address>(sources));
    sources_ = std::move(sources);
}

std::vector<std::string> IGMPIPMulticastListen::MulticastSourcesGet() const { return sources_; }

}  // namespace API
