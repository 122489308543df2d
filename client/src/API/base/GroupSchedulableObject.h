// What every object that a schedule group can hold carries: the group it was
// last assigned to. The record is independent of the group's members, and the
// object leaves no group when it dies.
#pragma once

namespace API {

class ScheduleGroup;

class GroupSchedulableObject {
public:
    GroupSchedulableObject() = default;
    virtual ~GroupSchedulableObject();

    // Forgets the recorded group; no group is told.
    void UnsetScheduleGroup() { group_ = nullptr; }

protected:
    ScheduleGroup* RecordedScheduleGroup() const { return group_; }
    void RecordScheduleGroup(ScheduleGroup* group) { group_ = group; }

private:
    ScheduleGroup* group_ = nullptr;
};

}  // namespace API
