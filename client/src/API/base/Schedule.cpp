#include "Schedule.h"

#include "Client.h"
#include "Corvane/Communication/ScheduleCommands.h"
#include "Duration.h"
#include "SchedulableObject.h"

namespace API {

namespace CS = Corvane::Communication::Schedule;

Schedule::Schedule(SchedulableObject& owner, const Corvane::RPC::RemoteId&, const std::string& metaDataName)
    : AbstractObject(owner, metaDataName), owner_(owner), server_(owner.ServerGet()) {}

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
    remoteDestroyed_ = true;
    getClient().send_no_return<CS::Destroy>(getRemoteId());
}

void Schedule::InitialTimeToWaitSet(std::int64_t wait) {
    getClient().send<CS::SetInitialTimeToWait>(getRemoteId(), wait);
    initialTimeToWait_ = wait;
}

void Schedule::Prepare() { getClient().send<CS::Prepare>(getRemoteId()); }

void Schedule::Start() { getClient().send<CS::Start>(getRemoteId()); }

void Schedule::Stop() { getClient().send<CS::Stop>(getRemoteId()); }

}  // namespace API
