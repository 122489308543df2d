// An object whose actions the test server carries out on a timer: it owns
// the schedules it adopted, starts, stops and destroys them together, and
// finds the test server above it. The derived class makes the schedules
// (createSchedule) and supplies the connection (getClient).
//
//   API::Schedule* join = owner.addSchedule(new API::IGMPJoin(owner));
//   join->InitialTimeToWaitSet(2000000000);   // 2 s after the start
//   owner.ScheduleStart();                     // one "Schedule.Start" per schedule
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "flumen/api/FlumenObject.h"
#include "flumen/rpc/RemoteObject.h"

namespace API {

class FlumenServer;
class Schedule;

class SchedulableObject : public AbstractObject, public virtual Corvane::RPC::ClientGetter {
public:
    SchedulableObject(AbstractObject& parent, const std::string& metaDataName);
    ~SchedulableObject() override;

    bool Initialize() override;
    // Destroys the schedules, the last adopted first.
    bool Finalize() override;

    // Takes a newly constructed schedule of this object into the list, last,
    // and runs its Initialize; when that fails the schedule is destroyed and
    // the error passes on.
    Schedule* addSchedule(Schedule* schedule);

    // Start (Stop) of every schedule in the list, in order; the first
    // failure ends the walk, the schedules before it stay started (stopped).
    virtual void ScheduleStart();
    virtual void ScheduleStop();
    // Destroys the schedule when it is in the list; nothing otherwise.
    virtual void ScheduleRemove(Schedule& schedule);
    // Destroys every schedule, the last adopted first.
    virtual void ScheduleRemoveAll();
    // The schedules in the order of adoption.
    virtual std::vector<Schedule*> ScheduleGet();
    // The nearest ancestor that is a server; std::runtime_error "There is no
    // server" when there is none. The object itself is not looked at.
    virtual FlumenServer* ServerGet();

    // A new schedule of that concrete class for this object, neither adopted
    // nor initialised; throws for a class that the object does not support.
    virtual Schedule* createSchedule(const std::type_info& type) = 0;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
