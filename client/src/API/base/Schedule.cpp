/*
 * Implements the schedule proxy: each command first checks that the schedule is attached, then
 * sends one schedule command with its remote id on its connection. The flag remoteDestroyed_
 * limits the remote Destroy to one send, and detached_ blocks every later command. Detach sets
 * both flags without sending anything.
 */
#include "flumen/api/Schedule.h"

#include <algorithm>
#include <vector>

#include "flumen/rpc/Client.h"
#include "flumen/communication/ScheduleCommands.h"
#include "flumen/api/Duration.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/SchedulableObject.h"

namespace API {

namespace CS = Corvane::Communication::Schedule;

Schedule::Schedule(SchedulableObject& owner, const Corvane::RPC::RemoteId&, const std::string& metaDataName)
    : AbstractObject(owner, metaDataName), owner_(owner), server_(owner.ServerGet()) {}

// Unsets the schedule group on every destruction, whether or not Finalize or Detach ran before.
Schedule::~Schedule() { UnsetScheduleGroup(); }

bool Schedule::Initialize() {
    RegisterAttributeImpl("InitialTimeToWait", [this] {
        return MetaData::ToStringImpl(Duration(InitialTimeToWaitGet()), MetaData::Identity<Duration>{});
    });
    return AbstractObject::Initialize();
}

bool Schedule::Finalize() {
    LeaveScheduleGroups();
    DestroyRemote();
    return AbstractObject::Finalize();
}

void Schedule::DestroyRemote() noexcept {
    if (remoteDestroyed_) return;
    // The flag is set before sending, so a repeated call, or a Finalize after Detach, sends
    // nothing.
    remoteDestroyed_ = true;
    getClient().send_no_return<CS::Destroy>(getRemoteId());
}

void Schedule::InitialTimeToWaitSet(std::int64_t wait) {
    RequireAttached();
    Detail::SendChanging([&] { getClient().send<CS::SetInitialTimeToWait>(getRemoteId(), wait); }, initialTimeToWait_);
    // Reached only when the send did not throw.
    initialTimeToWait_.Keep(wait);
}

void Schedule::Prepare() {
    RequireAttached();
    getClient().send<CS::Prepare>(getRemoteId());
}

void Schedule::Start() {
    RequireAttached();
    getClient().send<CS::Start>(getRemoteId());
}

void Schedule::Stop() {
    RequireAttached();
    getClient().send<CS::Stop>(getRemoteId());
}

void Schedule::Detach() noexcept {
    LeaveScheduleGroups();
    UnsetScheduleGroup();
    // The server ends the schedule with its owner; the connection may go
    // before the schedule does.
    remoteDestroyed_ = true;
    detached_ = true;
}

void Schedule::DetachUnheld(SchedulableObject& owner) noexcept {
    try {
        // The held list is taken once, before the walk. Any exception ends the walk silently,
        // which keeps the function noexcept.
        const std::vector<Schedule*> held = owner.ScheduleGet();
        const std::vector<MetaData*> children = owner.GetMetaDataChildren();
        for (MetaData* child : children)
            if (auto* schedule = dynamic_cast<Schedule*>(child))
                if (std::find(held.begin(), held.end(), schedule) == held.end()) schedule->Detach();
    } catch (...) {
    }
}

void Schedule::RequireAttached() const {
    if (detached_) throw TechnicalError("The schedule's owner has ended: the schedule can no longer be used.");
}

}  // namespace API
