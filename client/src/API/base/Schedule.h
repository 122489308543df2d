// The proxy of one remote schedule: an action that the test server carries
// out by itself once the schedule's wait has passed after its start. It
// belongs to its schedulable object, which owns it, sends its commands on
// the owner's connection, and can be a member of schedule groups. The client
// keeps no state of the schedule's progress.
//
// A concrete schedule X derives from ScheduleHelper<X> (ScheduleHelper.h).
#pragma once

#include <cstdint>
#include <string>

#include "flumen/api/FlumenObject.h"
#include "flumen/api/GroupSchedulableObject.h"
#include "flumen/rpc/RemoteObject.h"
#include "flumen/api/RemoteSetting.h"

namespace Corvane::RPC {
class RemoteId;
}

namespace API {

class FlumenServer;
class SchedulableObject;

class Schedule : public AbstractObject,
                 public GroupSchedulableObject,
                 public virtual Corvane::RPC::ClientGetter,
                 public virtual Corvane::RPC::RemoteIdGetter {
public:
    ~Schedule() override;

    // Registers "InitialTimeToWait".
    bool Initialize() override;
    // Leaves its groups and destroys the remote schedule ("Schedule.Destroy",
    // not awaited); never fails.
    bool Finalize() override;

    SchedulableObject* GetSchedulableObject() { return &owner_; }
    const SchedulableObject* GetSchedulableObject() const { return &owner_; }
    // The server found when the schedule was made; no remote call.
    FlumenServer* ServerGet() const { return server_; }

    // The last value the server accepted, 0 for a new schedule; no remote call.
    std::int64_t InitialTimeToWaitGet() const { return initialTimeToWait_.Get(); }
    // Sent unchanged (negative values too): the server judges it. The cached
    // value changes only when the server accepted it.
    void InitialTimeToWaitSet(std::int64_t wait);
    void Prepare();
    void Start();
    void Stop();

    // Called by an owner that ends without holding the schedule (its maker
    // holds it): the schedule leaves its groups, its remote side goes with the
    // owner's, and every later command throws TechnicalError without sending.
    void Detach() noexcept;
    bool IsDetached() const { return detached_; }
    // Detaches every schedule made on `owner` that its list does not hold.
    static void DetachUnheld(SchedulableObject& owner) noexcept;

protected:
    // Finds the owner's server (std::runtime_error "There is no server" when
    // it has none). The owner's list is not touched.
    Schedule(SchedulableObject& owner, const Corvane::RPC::RemoteId& id, const std::string& metaDataName);

    // Sends "Schedule.Destroy" for this schedule, once for its whole life.
    void DestroyRemote() noexcept;
    // TechnicalError once the schedule is detached.
    void RequireAttached() const;

private:
    SchedulableObject& owner_;
    FlumenServer* const server_;
    Detail::KeptSetting<std::int64_t> initialTimeToWait_{0};
    bool remoteDestroyed_ = false;
    bool detached_ = false;
};

}  // namespace API
