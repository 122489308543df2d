/*
 * Keeps the two-way links between a schedulable object and the groups that list it or are recorded
 * by it. Link adds a group once and tells that group. Forget removes a group when it goes, and
 * LeaveScheduleGroups breaks every link when the object goes.
 */
#include "flumen/api/GroupSchedulableObject.h"

#include <algorithm>

#include "flumen/api/ScheduleGroup.h"

namespace API {

GroupSchedulableObject::~GroupSchedulableObject() { LeaveScheduleGroups(); }

void GroupSchedulableObject::SetScheduleGroup(ScheduleGroup& group) {
    if (group_ == &group) return;
    if (group_) group_->MembersRemove(*this);
    RecordScheduleGroup(&group);
}

void GroupSchedulableObject::RecordScheduleGroup(ScheduleGroup* group) {
    if (group) Link(*group);
    group_ = group;
}

void GroupSchedulableObject::Link(ScheduleGroup& group) {
    // A group already in the list is neither added again nor told again.
    if (std::find(linkedGroups_.begin(), linkedGroups_.end(), &group) != linkedGroups_.end()) return;
    linkedGroups_.push_back(&group);
    group.Link(*this);
}

void GroupSchedulableObject::LeaveScheduleGroups() noexcept {
    std::vector<ScheduleGroup*> groups;
    // The member list is emptied before the loop, so the loop walks its own copy whatever the
    // groups do during Forget.
    groups.swap(linkedGroups_);
    for (ScheduleGroup* group : groups) group->Forget(*this);
    group_ = nullptr;
}

void GroupSchedulableObject::Forget(const ScheduleGroup& group) noexcept {
    std::erase(linkedGroups_, &group);
    if (group_ == &group) group_ = nullptr;
}

}  // namespace API
