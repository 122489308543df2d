/*
 * Implements the MLD listener sessions of a port, with version 1 and version 2 built on one base.
 * The base keeps the group, the version and the held counters in an Impl and registers its
 * attributes in Initialize. In Finalize it drops that state, detaches the schedules it does not
 * hold and tells the server to destroy the session. Version 1 sends start and stop listening,
 * while version 2 keeps a source selection in its own Impl and sends a filtered listen. Each
 * subclass builds only its own schedule types and refuses any others.
 */
#include "flumen/api/MLDListenerSession.h"

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/MLDProtocol.h"
#include "flumen/api/MLDSchedules.h"
#include "flumen/api/MulticastMembership.h"
#include "flumen/api/MulticastSessionInfo.h"
#include "flumen/api/Schedule.h"

namespace API {

namespace MLDCC = Corvane::Communication::MLD;

// Holds the version, the group address and the counters object, and is filled from {version,
// group} by the constructor.
struct MLDMulticastListenerSession::Impl
    : Detail::MembershipState<Corvane::IPv6Address, MLDCC::Version, MLDMulticastListenerSessionInfo> {};

// The protocol becomes the metadata parent and supplies the client, and id names the session on
// the server.
MLDMulticastListenerSession::MLDMulticastListenerSession(MLDProtocol& protocol, const Corvane::RPC::RemoteId& id,
                                                         const MLDCC::Version& version, Corvane::IPv6Address group)
    : SchedulableObject(protocol, "MLDMulticastListenerSession"),
      ClientObject<MLDMulticastListenerSession>(protocol.getClient(), id),
      impl_(new Impl{{version, group}}) {}

MLDMulticastListenerSession::~MLDMulticastListenerSession() = default;

// The attributes are registered before the base initializes; MLDv2's Initialize registers its own
// before it calls this one.
bool MLDMulticastListenerSession::Initialize() {
    RegisterAttribute("MulticastAddress", &MLDMulticastListenerSession::MulticastAddressGet);
    RegisterAttribute("Version", &MLDMulticastListenerSession::VersionGet);
    return SchedulableObject::Initialize();
}

// Local state is dropped first, then unheld schedules are detached, then the destroy command is
// sent. The accessors below dereference impl_, so none of them may be used after this.
bool MLDMulticastListenerSession::Finalize() {
    impl_.reset();
    // Schedules made on the session that it does not hold outlive it, unusable.
    Schedule::DetachUnheld(*this);
    send<MLDCC::DestroySession>();
    return SchedulableObject::Finalize();
}

std::string MLDMulticastListenerSession::MulticastAddressGet() const { return impl_->group.toString(); }

// Converts the stored version to MLDVersion through the shared state's VersionAs.
MLDVersion MLDMulticastListenerSession::VersionGet() const { return impl_->VersionAs<MLDVersion>(2); }

MLDProtocol& MLDMulticastListenerSession::GetMLDProtocol() {
    // Recovers the protocol from the metadata parent set in the constructor. A parent of any other
    // type throws NullPointerException.
    auto* protocol = dynamic_cast<MLDProtocol*>(GetMetaDataParent());
    if (!protocol) throw PrivateExceptions::NullPointerException("MLDProtocol");
    return *protocol;
}

// Delegates to the held counters, which make the info object on the first call and return the same
// one afterwards.
MLDMulticastListenerSessionInfo* MLDMulticastListenerSession::SessionInfoGet() { return impl_->counters.Get(*this); }

// The two names go into the refusal message when the info given is not the one held.
void MLDMulticastListenerSession::SessionInfoDestroy(MLDMulticastListenerSessionInfo& info) { impl_->counters.Destroy(info, "MLDMulticastListenerSession", "MLDMulticastListenerSessionInfo"); }

// ---- version 1 ------------------------------------------------------------------

MLDv1MulticastListenerSession::MLDv1MulticastListenerSession(MLDProtocol& protocol, const Corvane::RPC::RemoteId& id,
                                                             Corvane::IPv6Address group)
    : MLDMulticastListenerSession(protocol, id, MLDCC::Version::V1, group) {}

MLDv1MulticastListenerSession::~MLDv1MulticastListenerSession() = default;

// Sends the command at once, with no local state kept; schedules do the same at a later time.
void MLDv1MulticastListenerSession::StartListening() { send<MLDCC::StartListening>(); }

void MLDv1MulticastListenerSession::StopListening() { send<MLDCC::StopListening>(); }

Schedule* MLDv1MulticastListenerSession::createSchedule(const std::type_info& type) {
    // Compares exact dynamic types, so a subclass of a schedule type is not matched.
    if (type == typeid(MLDv1StartListening)) return new MLDv1StartListening(*this);
    if (type == typeid(MLDv1StopListening)) return new MLDv1StopListening(*this);
    // Any other type ends here, and the function returns nothing after this call, so
    // RefuseSchedule must not return normally.
    Detail::RefuseSchedule("MLDv1MulticastListenerSession", type);
}

// ---- version 2 ------------------------------------------------------------------

struct MLDv2MulticastListenerSession::Impl : Detail::SourceSelection {};

// The base constructor runs first with version V2. The source selection starts in its default
// state until the first listen.
MLDv2MulticastListenerSession::MLDv2MulticastListenerSession(MLDProtocol& protocol, const Corvane::RPC::RemoteId& id,
                                                             Corvane::IPv6Address group)
    : MLDMulticastListenerSession(protocol, id, MLDCC::Version::V2, group), impl_(new Impl) {}

MLDv2MulticastListenerSession::~MLDv2MulticastListenerSession() = default;

// Registers the version 2 attributes and then hands over to the base, which adds its own and
// initializes.
bool MLDv2MulticastListenerSession::Initialize() {
    RegisterAttribute("SourceFilterMode", &MLDv2MulticastListenerSession::SourceFilterModeGet);
    RegisterAttribute("SourceList", &MLDv2MulticastListenerSession::SourceListGet);
    return MLDMulticastListenerSession::Initialize();
}

// Drops the source selection before the base finalizes, which then destroys the session on the
// server.
bool MLDv2MulticastListenerSession::Finalize() {
    impl_.reset();
    return MLDMulticastListenerSession::Finalize();
}

void MLDv2MulticastListenerSession::MulticastListen(MulticastSourceFilter filter, std::vector<std::string> sources) {
    // SendListen parses the source texts as IPv6 addresses and sends them with the filter. The
    // selection in impl_ changes only after the server has taken them.
    Detail::SendListen<MLDCC::IPMulticastListen, Corvane::IPv6Address>(*this, *impl_, filter, std::move(sources));
}

// Both getters read the selection kept by the last accepted listen.
MulticastSourceFilter MLDv2MulticastListenerSession::SourceFilterModeGet() const { return impl_->filter.Get(); }

std::vector<std::string> MLDv2MulticastListenerSession::SourceListGet() const { return impl_->sources.Get(); }

// Only MLDv2IPMulticastListen is made here, so the version 1 schedule types are refused.
Schedule* MLDv2MulticastListenerSession::createSchedule(const std::type_info& type) {
    if (type == typeid(MLDv2IPMulticastListen)) return new MLDv2IPMulticastListen(*this);
    Detail::RefuseSchedule("MLDv2MulticastListenerSession", type);
}

}  // namespace API
