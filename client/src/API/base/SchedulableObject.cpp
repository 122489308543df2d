/*
 * Keeps the schedules a schedulable object adopted in a private list behind a pointer to an
 * implementation, and forwards the group commands to each of them in list order. It looks up the
 * server by walking the parent chain. Finalize empties the list before the base class finalises.
 */
#include "flumen/api/SchedulableObject.h"

#include <stdexcept>

#include "flumen/api/ChildObjects.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/api/Schedule.h"

namespace API {

struct SchedulableObject::Impl {
    ChildObjects<Schedule> schedules;
};

SchedulableObject::SchedulableObject(AbstractObject& parent, const std::string& metaDataName)
    : AbstractObject(parent, metaDataName), impl_(std::make_unique<Impl>()) {}

SchedulableObject::~SchedulableObject() = default;

bool SchedulableObject::Initialize() { return AbstractObject::Initialize(); }

bool SchedulableObject::Finalize() {
    // The schedules are cleared first, so they end before the base class finalises the owner.
    impl_->schedules.Clear();
    return AbstractObject::Finalize();
}

Schedule* SchedulableObject::addSchedule(Schedule* schedule) { return impl_->schedules.Add(schedule); }

void SchedulableObject::ScheduleStart() {
    for (Schedule* schedule : impl_->schedules.Get()) schedule->Start();
}

void SchedulableObject::ScheduleStop() {
    for (Schedule* schedule : impl_->schedules.Get()) schedule->Stop();
}

void SchedulableObject::ScheduleRemove(Schedule& schedule) { impl_->schedules.Remove(schedule); }

void SchedulableObject::ScheduleRemoveAll() { impl_->schedules.Clear(); }

std::vector<Schedule*> SchedulableObject::ScheduleGet() { return impl_->schedules.Get(); }

FlumenServer* SchedulableObject::ServerGet() {
    // Starts at the parent and climbs until a null parent; the first ancestor whose dynamic type
    // is a server is returned.
    for (AbstractObject* ancestor = ParentGet(); ancestor != nullptr; ancestor = ancestor->ParentGet())
        if (auto* server = dynamic_cast<FlumenServer*>(ancestor)) return server;
    throw std::runtime_error("There is no server");
}

}  // namespace API
