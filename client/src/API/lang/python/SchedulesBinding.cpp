// Schedules, the objects that own them, schedule groups and the group
// record of their members, with the lists of schedules and groups. Python
// receives these objects borrowed: owners keep their schedules and the root
// keeps the groups.
#include "DocStrings.h"
#include "TableOrder.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "flumen/api/FlumenServer.h"
#include "flumen/api/GroupSchedulableObject.h"
#include "flumen/api/HTTPClient.h"
#include "flumen/api/SchedulableObject.h"
#include "flumen/api/Schedule.h"
#include "flumen/api/ScheduleGroup.h"
#include "flumen/api/Stream.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

// This macro builds a one-parameter doc from string literals only. For example, ("Sets X.",
// "wait", "Nanoseconds", "int") gives "\n\nSets X.\n\n:param wait: Nanoseconds\n:type wait:
// int\n\n\n". It is #undef'd with FLUMEN_NOT_PREPARED at the end of the doc namespace.
#define FLUMEN_ARGUMENT_DOC(description, name, meaning, type) \
    "\n\n" description "\n\n:param " name ": " meaning "\n:type " name ": " type "\n\n\n"
// This opens a :raises line, and the literal written after it finishes the condition. For
// MembersAdd the line reads ":raises ConfigError: ScheduleNotPrepared, while the group is
// started".
#define FLUMEN_NOT_PREPARED "\n\n:raises ConfigError: ScheduleNotPrepared, "

// Schedule
constexpr const char* InitialTimeToWaitGet = FLUMEN_GETTER_DOC(
    "Returns the time between the start of the schedule and its action, as the server last accepted it; 0 for a "
    "new schedule.",
    "Nanoseconds", "int");
// The raises line is part of the description argument, so it comes before the :param line in the
// result.
constexpr const char* InitialTimeToWaitSet = FLUMEN_ARGUMENT_DOC(
    "Sets the time between the start of the schedule and its action.\n\n"
    ":raises ConfigError: when the server refuses it",
    "wait", "Nanoseconds", "int");
// These three Schedule texts are plain action docs with no raises line.
constexpr const char* SchedulePrepare = FLUMEN_ACTION_DOC("Prepares the schedule on the server.");
constexpr const char* ScheduleStart = FLUMEN_ACTION_DOC("Starts the schedule: its action follows after its wait.");
constexpr const char* ScheduleStop = FLUMEN_ACTION_DOC("Stops the schedule; an action not yet carried out is dropped.");

// SchedulableObject
constexpr const char* OwnerScheduleStart = FLUMEN_ACTION_DOC(
    "Starts the object's schedules one after the other; the first failure ends the call.");
// This matches OwnerScheduleStart: the call stops at the first failure, so later schedules are
// left as they were.
constexpr const char* OwnerScheduleStop = FLUMEN_ACTION_DOC(
    "Stops the object's schedules one after the other; the first failure ends the call.");
// The parameter is named "schedule". A schedule owned by another object does not raise.
constexpr const char* ScheduleRemove = FLUMEN_ARGUMENT_DOC(
    "Destroys one of the object's schedules; a schedule of another object is left alone.", "schedule",
    "The schedule", "Schedule");
constexpr const char* ScheduleRemoveAll = FLUMEN_ACTION_DOC("Destroys every schedule of the object, the last first.");
// The return text states that callers get a copy, not the owner's own list.
constexpr const char* ScheduleGet = FLUMEN_GETTER_DOC("Returns the object's schedules in the order they were made.",
                                                      "A copy of the list", "ScheduleList");
// This is the raising getter form, because an object may have no server above it.
constexpr const char* OwnerServerGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the server the object lives on.", "The server", "FlumenServer",
    "RuntimeError: when the object has no server above it");

// GroupSchedulableObject
constexpr const char* SetScheduleGroup = FLUMEN_ARGUMENT_DOC(
    "Records the group of the object; the group recorded before drops the object. The object does not join the "
    "new group: see ScheduleGroup.MembersAdd.",
    "group", "The group", "ScheduleGroup");
// The group's own members stay as they are, since only the record is dropped.
constexpr const char* UnsetScheduleGroup = FLUMEN_ACTION_DOC(
    "Forgets the recorded group; the group's members do not change.");

// ScheduleGroup
constexpr const char* MembersGet = FLUMEN_GETTER_DOC(
    "Returns the HTTP clients, then the streams of the group; member schedules are not listed.", "The members",
    "tuple");
// The count covers the same members as MembersGet: HTTP clients and streams only.
constexpr const char* MembersLengthGet = FLUMEN_GETTER_DOC(
    "Returns the number of HTTP clients and streams in the group; member schedules are not counted.", "The number of members",
    "int");
// Three AddForm overloads below share this text. FLUMEN_NOT_PREPARED plus the trailing literal
// make its raises line.
constexpr const char* MembersAdd = FLUMEN_ARGUMENT_DOC(
    "Adds a schedule, an HTTP client or a stream to the group, once, and sets the group back to configuration." FLUMEN_NOT_PREPARED
    "while the group is started",
    "member", "The new member", "Schedule, HTTPClient or Stream");
// This text covers four RemoveForm overloads, one more than Add has: a GroupSchedulableObject can
// be removed but not added.
constexpr const char* MembersRemove = FLUMEN_ARGUMENT_DOC(
    "Removes a member from the group and clears its record of its group; any other object changes nothing.",
    "member", "The member", "Schedule, HTTPClient, Stream or GroupSchedulableObject");
// The status is left as it stands.
constexpr const char* MembersClear = FLUMEN_ACTION_DOC("Removes every member; the status stays as it is.");
// Prepare has no raises line, whereas Start and Stop each name the group state they need.
constexpr const char* GroupPrepare = FLUMEN_ACTION_DOC(
    "Prepares the members: one request per server with that server's members.");
constexpr const char* GroupStart = FLUMEN_ACTION_DOC(
    "Starts the members: one request per server with that server's members." FLUMEN_NOT_PREPARED
    "when the group is not prepared");
constexpr const char* GroupStop = FLUMEN_ACTION_DOC(
    "Stops the members: one request per server with that server's members." FLUMEN_NOT_PREPARED
    "when the group is not started");
// The return is a plain int from the ScheduleGroupStatus_ constants; ConvertStatus turns it into
// text.
constexpr const char* StatusGet = FLUMEN_GETTER_DOC("Returns where the group stands.",
                                                    "One of the ScheduleGroupStatus_ constants", "int");
constexpr const char* ConvertStatus = FLUMEN_GETTER_DOC(
    "Returns the text of a schedule group status (ScheduleGroupStatus_...).", "The text", "str");

#undef FLUMEN_NOT_PREPARED
#undef FLUMEN_ARGUMENT_DOC

}  // namespace doc

using API::GroupSchedulableObject;
using API::SchedulableObject;
using API::Schedule;
using API::ScheduleGroup;
using Int64Argument = Texts<"", "int64_t">;

// The static_cast chooses the MembersAdd overload that takes Member&. AddForm<Schedule> is
// MembersAdd(Schedule&), for example. All forms share the same signature text.
template <class Member>
using AddForm = Form<static_cast<void (ScheduleGroup::*)(Member&)>(&ScheduleGroup::MembersAdd),
                     "API::ScheduleGroup::MembersAdd">;
// RemoveForm works the same way. It is also instantiated for GroupSchedulableObject, which AddForm
// is not.
template <class Member>
using RemoveForm = Form<static_cast<void (ScheduleGroup::*)(Member&)>(&ScheduleGroup::MembersRemove),
                        "API::ScheduleGroup::MembersRemove">;

// Adds the schedule classes, the status function and the two lists; TableOrder::Schedules places
// this among the binding files.
const BindingFile schedules(TableOrder::Schedules, [](Module& module) {
    // Int64Argument spells the wait's argument as int64_t. The three actions take no argument.
    module.cls<Schedule, API::AbstractObject>("Schedule")
        .method<"Schedule_InitialTimeToWaitGet", &Schedule::InitialTimeToWaitGet>(doc::InitialTimeToWaitGet)
        .method<"Schedule_InitialTimeToWaitSet", &Schedule::InitialTimeToWaitSet, Int64Argument>(
            doc::InitialTimeToWaitSet)
        .method<"Schedule_Prepare", &Schedule::Prepare>(doc::SchedulePrepare)
        .method<"Schedule_Start", &Schedule::Start>(doc::ScheduleStart)
        .method<"Schedule_Stop", &Schedule::Stop>(doc::ScheduleStop);

    // Unlike Schedule, this class also gets a destructor entry, delete_SchedulableObject.
    module.cls<SchedulableObject, API::AbstractObject>("SchedulableObject")
        .destructor<"delete_SchedulableObject">()
        .method<"SchedulableObject_ScheduleStart", &SchedulableObject::ScheduleStart>(doc::OwnerScheduleStart)
        .method<"SchedulableObject_ScheduleStop", &SchedulableObject::ScheduleStop>(doc::OwnerScheduleStop)
        .method<"SchedulableObject_ScheduleRemove", &SchedulableObject::ScheduleRemove>(doc::ScheduleRemove)
        .method<"SchedulableObject_ScheduleRemoveAll", &SchedulableObject::ScheduleRemoveAll>(
            doc::ScheduleRemoveAll)
        .method<"SchedulableObject_ScheduleGet", &SchedulableObject::ScheduleGet>(doc::ScheduleGet)
        .method<"SchedulableObject_ServerGet", &SchedulableObject::ServerGet>(doc::OwnerServerGet);

    // This class is bound without a base class and with its own destructor entry.
    module.cls<GroupSchedulableObject>("GroupSchedulableObject")
        .destructor<"delete_GroupSchedulableObject">()
        .method<"GroupSchedulableObject_SetScheduleGroup", &GroupSchedulableObject::SetScheduleGroup>(
            doc::SetScheduleGroup)
        .method<"GroupSchedulableObject_UnsetScheduleGroup", &GroupSchedulableObject::UnsetScheduleGroup>(
            doc::UnsetScheduleGroup);

    // MembersGet goes through AsTuple, so Python receives a tuple of the mixed members.
    module.cls<ScheduleGroup, API::AbstractObject>("ScheduleGroup")
        .method<"ScheduleGroup_MembersGet", &ScheduleGroup::MembersGet, AsTuple>(doc::MembersGet)
        .method<"ScheduleGroup_MembersLengthGet", &ScheduleGroup::MembersLengthGet>(doc::MembersLengthGet)
        .overloaded<"ScheduleGroup_MembersAdd", AddForm<Schedule>, AddForm<API::HTTPClient>, AddForm<API::Stream>>(
            doc::MembersAdd)
        .overloaded<"ScheduleGroup_MembersRemove", RemoveForm<Schedule>, RemoveForm<API::HTTPClient>, RemoveForm<API::Stream>,
                    RemoveForm<GroupSchedulableObject>>(doc::MembersRemove)
        .method<"ScheduleGroup_MembersClear", &ScheduleGroup::MembersClear>(doc::MembersClear)
        .method<"ScheduleGroup_Prepare", &ScheduleGroup::Prepare>(doc::GroupPrepare)
        .method<"ScheduleGroup_Start", &ScheduleGroup::Start>(doc::GroupStart)
        .method<"ScheduleGroup_Stop", &ScheduleGroup::Stop>(doc::GroupStop)
        .method<"ScheduleGroup_StatusGet", &ScheduleGroup::StatusGet>(doc::StatusGet);

    // Bound as a module function rather than a method, since it works on a status value, not on an
    // object.
    module.function<"ConvertScheduleGroupStatusToString", &API::ConvertScheduleGroupStatusToString>(
        doc::ConvertStatus);

    // This list takes no extra argument.
    objectList<"ScheduleList", Schedule>(module);
    // Unlike ScheduleList, this list is built with the extra Append argument.
    objectList<"ScheduleGroupList", ScheduleGroup, Append>(module);
});

}  // namespace
