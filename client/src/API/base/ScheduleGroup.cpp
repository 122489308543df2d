/*
 * Groups streams, HTTP clients and schedules so that one call prepares, starts or stops all of
 * them on their servers. Each kind sits in its own MemberSet inside Impl; a step gathers the
 * members' ids by server, sends one command per server, then records the status it reached.
 * Membership is two-sided: a new member is linked back to the group, and Release tells every
 * linked object to forget the group. Release moves Impl out first, so callbacks into Link or
 * Forget find nothing to change.
 */
#include "flumen/api/ScheduleGroup.h"

#include <algorithm>
#include <map>

#include "flumen/rpc/Client.h"
#include "flumen/communication/ScheduleCommands.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/Flumen.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/api/GroupSchedulableObject.h"
#include "flumen/api/HTTPClient.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/Schedule.h"
#include "flumen/api/Stream.h"

namespace API {

namespace CG = Corvane::Communication::ScheduleGroup;
using Corvane::RPC::RemoteId;

namespace {

// The members of one kind, in address order, each with its mixin: a dying
// member is found by the mixin alone, without converting what is left of it.
template <class T>
class MemberSet {
public:
    // The key is the object and the value is the same address converted to its mixin at insertion,
    // so forget can later match a dying member by the mixin alone; inserting one object twice
    // returns false and changes nothing.
    bool insert(T& member) { return members_.emplace(&member, &member).second; }
    void remove(T& member) {
        // Only a real member has its group record cleared; removing a stranger touches neither the
        // set nor the object.
        if (members_.erase(&member) > 0) member.UnsetScheduleGroup();
    }
    void forget(const GroupSchedulableObject& member) noexcept {
        // Compares the stored mixin pointers only, so the dying member is never converted or
        // called.
        std::erase_if(members_, [&member](const auto& entry) { return entry.second == &member; });
    }
    // Clears every member's record, then lets go of them.
    void clear() noexcept {
        for (const auto& entry : members_) entry.second->UnsetScheduleGroup();
        members_.clear();
    }
    template <class F>
    void forEach(F f) const {
        for (const auto& entry : members_) f(*entry.first);
    }
    std::size_t size() const { return members_.size(); }

private:
    std::map<T*, GroupSchedulableObject*> members_;
};

// The ids a step sends, by server in address order.
using IdsByServer = std::map<FlumenServer*, std::vector<RemoteId>>;

}  // namespace

struct ScheduleGroup::Impl {
    MemberSet<Schedule> schedules;
    MemberSet<Stream> streams;
    MemberSet<HTTPClient> httpClients;
    // Unknown after an interrupted step: a server may have taken it or not.
    Detail::KeptSetting<ScheduleGroupStatus> status{
        ScheduleGroupStatus::Configuration, {"the status of the group", "call Stop, or Prepare again"}};
    // Every object that lists or records this group: each is told when it dies.
    std::vector<GroupSchedulableObject*> linked;

    // Refused while started (or while the status is unknown: perhaps
    // started); the status goes back to Configuration. True when the member
    // is new.
    template <class T>
    bool add(MemberSet<T>& set, T& member) {
        // Of the known statuses only Started is refused here, and the check comes before the
        // insert, so a refused add leaves the set as it was.
        if (status.Get() == ScheduleGroupStatus::Started) throw PrivateExceptions::ScheduleNotPrepared();
        const bool added = set.insert(member);
        // Runs for a duplicate too, so re-adding a present member still sends the group back to
        // Configuration and a new Prepare is needed before Start.
        status.Keep(ScheduleGroupStatus::Configuration);
        return added;
    }

    // ScheduleNotPrepared unless the status is `required`; IncompleteConfig,
    // saying what to call, while it is unknown.
    void require(ScheduleGroupStatus required) const {
        if (status.Get() != required) throw PrivateExceptions::ScheduleNotPrepared();
    }

    IdsByServer idsByServer() const {
        IdsByServer ids;
        // Streams reach their server through their port. Example: streams s1 and s2 and client c1
        // on server A, stream s3 on server B give A the ids s1, s2, c1 and give B just s3.
        streams.forEach([&ids](Stream& stream) { ids[stream.PortGet()->ServerGet()].push_back(stream.getRemoteId()); });
        httpClients.forEach([&ids](HTTPClient& client) { ids[client.ServerGet()].push_back(client.getRemoteId()); });
        schedules.forEach([&ids](Schedule& schedule) { ids[schedule.ServerGet()].push_back(schedule.getRemoteId()); });
        return ids;
    }

    template <class Command>
    void step(ScheduleGroupStatus reached) {
        Detail::SendChanging(
            [&] {
                // Servers come in the map's pointer order; a throwing send ends the loop, so the
                // servers after it receive nothing.
                for (const auto& [server, ids] : idsByServer()) server->getClient().template send<Command>(ids);
            },
            status);
        // Reached only when SendChanging returns normally, so a step that throws never records the
        // new status.
        status.Keep(reached);
    }
};

ScheduleGroup::ScheduleGroup(Flumen& root) : AbstractObject(root, "ScheduleGroup"), impl_(std::make_unique<Impl>()) {}

// Finalize calls Release as well; the second call finds no Impl and returns at once.
ScheduleGroup::~ScheduleGroup() { Release(); }

bool ScheduleGroup::Initialize() {
    RegisterAttribute("Number of members", &ScheduleGroup::MembersLengthGet);
    RegisterAttributeImpl("Status", [this] { return ConvertScheduleGroupStatusToString(StatusGet()); });
    return AbstractObject::Initialize();
}

bool ScheduleGroup::Finalize() {
    Release();
    return AbstractObject::Finalize();
}

void ScheduleGroup::Release() noexcept {
    if (!impl_) return;
    // From here on impl_ is null, so members calling back during the clearing see an already
    // released group.
    std::unique_ptr<Impl> impl = std::move(impl_);
    impl->schedules.clear();
    impl->httpClients.clear();
    impl->streams.clear();
    // Runs after the sets are cleared, giving each linked object this group to forget.
    for (GroupSchedulableObject* object : impl->linked) object->Forget(*this);
}

void ScheduleGroup::Link(GroupSchedulableObject& member) {
    if (!impl_) return;
    if (std::find(impl_->linked.begin(), impl_->linked.end(), &member) == impl_->linked.end())
        impl_->linked.push_back(&member);
}

void ScheduleGroup::Forget(const GroupSchedulableObject& member) noexcept {
    if (!impl_) return;
    impl_->schedules.forget(member);
    impl_->streams.forget(member);
    impl_->httpClients.forget(member);
    std::erase(impl_->linked, &member);
}

void ScheduleGroup::MembersAdd(Schedule& schedule) {
    // The member is linked back only when it was new to the set, so a repeated add never links
    // twice.
    if (impl_->add(impl_->schedules, schedule)) static_cast<GroupSchedulableObject&>(schedule).Link(*this);
}

void ScheduleGroup::MembersAdd(HTTPClient& client) {
    if (impl_->add(impl_->httpClients, client)) static_cast<GroupSchedulableObject&>(client).Link(*this);
}

void ScheduleGroup::MembersAdd(Stream& stream) {
    if (impl_->add(impl_->streams, stream)) static_cast<GroupSchedulableObject&>(stream).Link(*this);
}

void ScheduleGroup::MembersRemove(Schedule& schedule) { impl_->schedules.remove(schedule); }

void ScheduleGroup::MembersRemove(HTTPClient& client) { impl_->httpClients.remove(client); }

void ScheduleGroup::MembersRemove(Stream& stream) { impl_->streams.remove(stream); }

void ScheduleGroup::MembersRemove(GroupSchedulableObject& member) {
    // Tried in this order; an object of none of the three kinds falls through and nothing happens.
    if (auto* client = dynamic_cast<HTTPClient*>(&member)) return MembersRemove(*client);
    if (auto* schedule = dynamic_cast<Schedule*>(&member)) return MembersRemove(*schedule);
    if (auto* stream = dynamic_cast<Stream*>(&member)) return MembersRemove(*stream);
}

// The status and the list of linked objects stay as they are.
void ScheduleGroup::MembersClear() {
    impl_->streams.clear();
    impl_->httpClients.clear();
    impl_->schedules.clear();
}

std::vector<AbstractObject*> ScheduleGroup::MembersGet() const {
    std::vector<AbstractObject*> members;
    // Schedules are neither counted nor listed here.
    members.reserve(impl_->httpClients.size() + impl_->streams.size());
    impl_->httpClients.forEach([&members](HTTPClient& client) { members.push_back(&client); });
    impl_->streams.forEach([&members](Stream& stream) { members.push_back(&stream); });
    return members;
}

std::int64_t ScheduleGroup::MembersLengthGet() const {
    return static_cast<std::int64_t>(impl_->httpClients.size() + impl_->streams.size());
}

// No status check is made, so Prepare runs on a started group too, and on one whose status is
// unknown.
void ScheduleGroup::Prepare() { impl_->step<CG::Prepare>(ScheduleGroupStatus::Prepared); }

// Checked before any server is contacted, so a refused Start sends nothing.
void ScheduleGroup::Start() {
    impl_->require(ScheduleGroupStatus::Prepared);
    impl_->step<CG::Start>(ScheduleGroupStatus::Started);
}

void ScheduleGroup::Stop() {
    // After an interrupted step the traffic may run: stopping is always allowed then.
    if (impl_->status.Known()) impl_->require(ScheduleGroupStatus::Started);
    impl_->step<CG::Stop>(ScheduleGroupStatus::Stopped);
}

ScheduleGroupStatus ScheduleGroup::StatusGet() const { return impl_->status.Get(); }

}  // namespace API
