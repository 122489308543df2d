// The scheduled actions of IGMP member sessions: the server joins, leaves or
// listens to the session's group once the schedule's wait has passed after
// its start. Whoever constructs one owns it; a session's createSchedule hands
// them out too.
#pragma once

#include <string>
#include <vector>

#include "flumen/api/MulticastEnumerations.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/ScheduleHelper.h"

namespace API {

class IGMPv1MemberSession;
class IGMPv2MemberSession;
class IGMPv3MemberSession;

// Sends "IGMP.CreateJoinSchedule" with the session's id.
class IGMPJoin : public ScheduleHelper<IGMPJoin> {
public:
    explicit IGMPJoin(IGMPv1MemberSession& session);
    explicit IGMPJoin(IGMPv2MemberSession& session);
    ~IGMPJoin() override;
};

// Sends "IGMP.CreateLeaveSchedule" with the session's id.
class IGMPLeave : public ScheduleHelper<IGMPLeave> {
public:
    explicit IGMPLeave(IGMPv1MemberSession& session);
    explicit IGMPLeave(IGMPv2MemberSession& session);
    ~IGMPLeave() override;
};

// Sends "IGMP.CreateIPMulticastListenSchedule", then the filter Exclude.
class IGMPIPMulticastListen : public ScheduleHelper<IGMPIPMulticastListen> {
public:
    explicit IGMPIPMulticastListen(IGMPv3MemberSession& session);
    ~IGMPIPMulticastListen() override;

    // ParseEnumException, with nothing sent, for a filter other than Exclude
    // and Include; kept once the server took it.
    void SourceFilterSet(MulticastSourceFilter filter);
    MulticastSourceFilter SourceFilterGet() const;
    // IPv4Address::ParseError, with nothing sent, for a text that is no
    // dotted-decimal address; the texts are kept as given.
    void MulticastSourcesSet(std::vector<std::string> sources);
    std::vector<std::string> MulticastSourcesGet() const;

private:
    Detail::KeptSetting<MulticastSourceFilter> filter_{Exclude};
    Detail::KeptSetting<std::vector<std::string>> sources_;
};

}  // namespace API
