/*
 * Client proxies of the server's IGMP member sessions. The base keeps the group, version and
 * counters slot in its Impl and exposes group and version as attributes. Versions 1 and 2 add only
 * the schedule kinds IGMPJoin and IGMPLeave. Version 3 keeps its own source selection and hands
 * out IGMPIPMulticastListen. On finalize a version 3 session drops its selection first; the base
 * then drops its state, detaches unheld schedules and sends the destroy command.
 */
#include "flumen/api/IGMPMemberSession.h"

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/IGMPProtocol.h"
#include "flumen/api/IGMPSchedules.h"
#include "flumen/api/MulticastMembership.h"
#include "flumen/api/MulticastSessionInfo.h"
#include "flumen/api/Schedule.h"

namespace API {

namespace IGMPCC = Corvane::Communication::IGMP;

// The membership state is built from version and group alone; the counters it also holds are made
// only on the first SessionInfoGet.
struct IGMPMemberSession::Impl : Detail::MembershipState<Corvane::IPv4Address, IGMPCC::Version, IGMPMemberSessionInfo> {
};

IGMPMemberSession::IGMPMemberSession(IGMPProtocol& protocol, const Corvane::RPC::RemoteId& id,
                                     const IGMPCC::Version& version, Corvane::IPv4Address group)
    : SchedulableObject(protocol, "IGMPMemberSession"),
      ClientObject<IGMPMemberSession>(protocol.getClient(), id),
      impl_(new Impl{{version, group}}) {}

IGMPMemberSession::~IGMPMemberSession() = default;

// A failing base initialization returns before any attribute is registered.
bool IGMPMemberSession::Initialize() {
    if (!SchedulableObject::Initialize()) return false;
    RegisterAttribute("MulticastAddress", &IGMPMemberSession::MulticastAddressGet);
    RegisterAttribute("Version", &IGMPMemberSession::VersionGet);
    return true;
}

// Releasing the state first drops the held counters before the server session is destroyed, and
// the destroy command is sent only after the schedules are detached.
bool IGMPMemberSession::Finalize() {
    impl_.reset();
    // Schedules made on the session that it does not hold outlive it, unusable.
    Schedule::DetachUnheld(*this);
    send<IGMPCC::DestroySession>();
    return SchedulableObject::Finalize();
}

std::string IGMPMemberSession::MulticastAddressGet() const { return impl_->group.toString(); }

IGMPVersion IGMPMemberSession::VersionGet() const { return impl_->VersionAs<IGMPVersion>(3); }

// The parent is checked at run time; when it is absent or of another type, NullPointerException is
// thrown rather than a null reference being returned.
IGMPProtocol& IGMPMemberSession::GetIGMPProtocol() {
    auto* protocol = dynamic_cast<IGMPProtocol*>(GetMetaDataParent());
    if (!protocol) throw PrivateExceptions::NullPointerException("IGMPProtocol");
    return *protocol;
}

IGMPMemberSessionInfo* IGMPMemberSession::SessionInfoGet() { return impl_->counters.Get(*this); }

void IGMPMemberSession::SessionInfoDestroy(IGMPMemberSessionInfo& info) { impl_->counters.Destroy(info, "IGMPMemberSession", "IGMPMemberSessionInfo"); }

// ---- version 1 and 2 ----------------------------------------------------------

IGMPv1MemberSession::IGMPv1MemberSession(IGMPProtocol& protocol, const Corvane::RPC::RemoteId& id,
                                         Corvane::IPv4Address group)
    : IGMPJoiningSession(protocol, id, group) {}

IGMPv1MemberSession::~IGMPv1MemberSession() = default;

// typeid equality matches exact types only, so a subclass of IGMPJoin or IGMPLeave is not built
// here; every other type goes to RefuseSchedule.
Schedule* IGMPv1MemberSession::createSchedule(const std::type_info& type) {
    if (type == typeid(IGMPJoin)) return new IGMPJoin(*this);
    if (type == typeid(IGMPLeave)) return new IGMPLeave(*this);
    Detail::RefuseSchedule("IGMPv1MemberSession", type);
}

IGMPv2MemberSession::IGMPv2MemberSession(IGMPProtocol& protocol, const Corvane::RPC::RemoteId& id,
                                         Corvane::IPv4Address group)
    : IGMPJoiningSession(protocol, id, group) {}

IGMPv2MemberSession::~IGMPv2MemberSession() = default;

Schedule* IGMPv2MemberSession::createSchedule(const std::type_info& type) {
    if (type == typeid(IGMPJoin)) return new IGMPJoin(*this);
    if (type == typeid(IGMPLeave)) return new IGMPLeave(*this);
    Detail::RefuseSchedule("IGMPv2MemberSession", type);
}

// ---- version 3 ------------------------------------------------------------------

struct IGMPv3MemberSession::Impl : Detail::SourceSelection {};

// The base is given version V3 whatever the caller wants, and the source selection starts in its
// default state.
IGMPv3MemberSession::IGMPv3MemberSession(IGMPProtocol& protocol, const Corvane::RPC::RemoteId& id,
                                         Corvane::IPv4Address group)
    : IGMPMemberSession(protocol, id, IGMPCC::Version::V3, group), impl_(new Impl) {}

IGMPv3MemberSession::~IGMPv3MemberSession() = default;

bool IGMPv3MemberSession::Initialize() {
    if (!IGMPMemberSession::Initialize()) return false;
    RegisterAttribute("SourceFilterMode", &IGMPv3MemberSession::SourceFilterModeGet);
    RegisterAttribute("SourceList", &IGMPv3MemberSession::SourceListGet);
    return true;
}

// The own selection goes first; the base finalize then releases the shared state and sends the
// destroy.
bool IGMPv3MemberSession::Finalize() {
    impl_.reset();
    return IGMPMemberSession::Finalize();
}

// The selection is passed in so SendListen can record filter and texts once the server accepted
// them; the texts are moved in, not copied.
void IGMPv3MemberSession::MulticastListen(MulticastSourceFilter filter, std::vector<std::string> sources) {
    Detail::SendListen<IGMPCC::IPMulticastListen, Corvane::IPv4Address>(*this, *impl_, filter, std::move(sources));
}

MulticastSourceFilter IGMPv3MemberSession::SourceFilterModeGet() const { return impl_->filter.Get(); }

std::vector<std::string> IGMPv3MemberSession::SourceListGet() const { return impl_->sources.Get(); }

Schedule* IGMPv3MemberSession::createSchedule(const std::type_info& type) {
    if (type == typeid(IGMPIPMulticastListen)) return new IGMPIPMulticastListen(*this);
    Detail::RefuseSchedule("IGMPv3MemberSession", type);
}

}  // namespace API
