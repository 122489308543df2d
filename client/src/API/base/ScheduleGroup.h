// Streams, HTTP clients and schedules of one or more test servers, prepared, started and
// stopped together: each step sends one command per server with the ids of
// that server's members. The group exists only in the client; the root
// object creates and owns it. It holds its members without owning them, and
// a member that dies leaves the group by itself.
//
//   API::ScheduleGroup* group = API::Flumen::InstanceGet()->ScheduleGroupCreate();
//   group->MembersAdd(*streamOnServerA);
//   group->MembersAdd(*streamOnServerB);
//   group->Prepare();   // one "ScheduleGroup.Prepare" to A, one to B
//   group->Start();
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ScheduleGroupStatus.h"

namespace API {

class Flumen;
class GroupSchedulableObject;
class HTTPClient;
class Schedule;
class Stream;

class ScheduleGroup : public AbstractObject, public proxy::Proxiable<ScheduleGroup> {
public:
    // Empty, in Configuration; sends nothing. Called by Flumen::ScheduleGroupCreate.
    explicit ScheduleGroup(Flumen& root);
    ~ScheduleGroup() override;

    // Registers "Number of members" and "Status".
    bool Initialize() override;
    // Clears the record of every member and lets go of them; sends nothing,
    // so what a server prepared or started stays so.
    bool Finalize() override;

    // Adds the object once (adding it again changes nothing but the status)
    // and moves the group back to Configuration. ScheduleNotPrepared
    // (ConfigError) while the group is started, IncompleteConfig (ConfigError)
    // while its status is unknown. The member's record of its group is not
    // touched.
    void MembersAdd(Schedule& schedule);
    void MembersAdd(HTTPClient& client);
    void MembersAdd(Stream& stream);
    // Drops a member and clears its record of its group; an object that is
    // no member changes nothing. Allowed in every status, which stays.
    void MembersRemove(Schedule& schedule);
    void MembersRemove(HTTPClient& client);
    void MembersRemove(Stream& stream);
    // The same, for an object of whichever kind it is; a kind that no group
    // holds is left alone.
    void MembersRemove(GroupSchedulableObject& member);
    // Drops every member; the status stays.
    void MembersClear();
    // The HTTP client members, then the stream members, each in address
    // order; member schedules are not listed.
    std::vector<AbstractObject*> MembersGet() const;
    // The length of MembersGet().
    std::int64_t MembersLengthGet() const;

    // One command per server (servers in address order) with its members'
    // ids: streams, then HTTP clients, then schedules, each kind in address order. A failing
    // server ends the step: the servers before it keep what they did, those
    // after it receive nothing, and the status stays. Start requires
    // Prepared and Stop requires Started (ScheduleNotPrepared before
    // anything is sent); Prepare is accepted in every status.
    //
    // An interrupted step (Ctrl-C while it waits) may have reached some
    // servers or none: the status is unknown then. StatusGet, Start and
    // MembersAdd raise IncompleteConfig, which says to call Stop or Prepare
    // again; Prepare and Stop are accepted and make it known.
    void Prepare();
    void Start();
    void Stop();
    ScheduleGroupStatus StatusGet() const;

private:
    friend class GroupSchedulableObject;

    // The member side's half of the link between them.
    void Link(GroupSchedulableObject& member);
    // A dying member: out of every set, without looking at what is left of it.
    void Forget(const GroupSchedulableObject& member) noexcept;
    void Release() noexcept;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
