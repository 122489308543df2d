// What every object that a schedule group can hold carries: the group it was
// last assigned to. The record is independent of the group's members: adding
// an object to a group does not set it, and setting it joins no group.
//
// The object and the groups that list or are recorded by it know of each
// other, so that neither side ever reaches the other once it is gone: a dying
// object leaves every group that lists it, and a dying group is forgotten by
// every object that still records it.
#pragma once

#include <vector>

namespace API {

class ScheduleGroup;

class GroupSchedulableObject {
public:
    GroupSchedulableObject() = default;
    GroupSchedulableObject(const GroupSchedulableObject&) = delete;
    GroupSchedulableObject& operator=(const GroupSchedulableObject&) = delete;
    // Leaves the groups, when the object's own finalisation has not yet done so.
    virtual ~GroupSchedulableObject();

    // Records `group`. When another group was recorded, that group drops this
    // object first (when it lists it). Nothing happens when `group` is the
    // recorded one; `group` does not list the object afterwards.
    void SetScheduleGroup(ScheduleGroup& group);
    // Forgets the recorded group; no group is told.
    void UnsetScheduleGroup() { group_ = nullptr; }

protected:
    ScheduleGroup* RecordedScheduleGroup() const { return group_; }
    void RecordScheduleGroup(ScheduleGroup* group);

    // Takes the object out of every group that lists it. Called by the
    // object's own finalisation while it is still whole; never fails.
    void LeaveScheduleGroups() noexcept;

private:
    friend class ScheduleGroup;

    // The groups that list this object or that it recorded; duplicates are
    // never kept.
    void Link(ScheduleGroup& group);
    // Called by a dying group.
    void Forget(const ScheduleGroup& group) noexcept;

    ScheduleGroup* group_ = nullptr;
    std::vector<ScheduleGroup*> linkedGroups_;
};

}  // namespace API
