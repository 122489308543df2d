/*
 * Implements the MLD host proxy. The constructor creates the server object through the IPv6
 * configuration. An Impl holds the protocol-wide counters slot and the listener sessions the host
 * owns. Both session adders run through one template that passes the version and the group text to
 * the shared membership-session helper. Finalize tears the server side down before dropping Impl.
 */
#include "flumen/api/MLDProtocol.h"

#include "flumen/communication/MLDCommands.h"
#include "flumen/api/IPv6Configuration.h"
#include "flumen/api/MLDListenerSession.h"
#include "flumen/api/MulticastMembership.h"
#include "flumen/api/MulticastProtocolInfo.h"

namespace API {

namespace MLDCC = Corvane::Communication::MLD;

// `self` is handed to the session helper as the owner of each new session.
struct MLDProtocol::Impl {
    MLDProtocol& self;
    // Released after the sessions.
    Detail::CountersSlot<MLDProtocolInfo> counters;
    // Holds both v1 and v2 sessions under their common base, so SessionGet returns them together.
    ChildObjects<MLDMulticastListenerSession> sessions;

    template <class Session>
    Session* Add(MLDCC::Version version, const std::string& group) {
        return Detail::AddMembershipSession<MLDCC::CreateSession, Session, Corvane::IPv6Address>(self, sessions,
                                                                                               version, group);
    }
};

MLDProtocol::MLDProtocol(IPv6Configuration& configuration)
    : AbstractObject(configuration, "MLDProtocol"),
      ClientObject<MLDProtocol>(configuration.getClient(), configuration.send<MLDCC::Create>()),
      impl_(new Impl{*this, {}, {}}) {}

MLDProtocol::~MLDProtocol() = default;

bool MLDProtocol::Initialize() { return AbstractObject::Initialize(); }

// The host goes first on the server; its sessions follow, newest first.
bool MLDProtocol::Finalize() {
    send<MLDCC::Destroy>();
    // From here `impl_` is null, so every session and counter call needs Finalize not to have run
    // yet.
    impl_.reset();
    return AbstractObject::Finalize();
}

MLDv1MulticastListenerSession* MLDProtocol::SessionV1Add(const std::string& group) {
    return impl_->Add<MLDv1MulticastListenerSession>(MLDCC::Version::V1, group);
}

MLDv2MulticastListenerSession* MLDProtocol::SessionV2Add(const std::string& group) {
    return impl_->Add<MLDv2MulticastListenerSession>(MLDCC::Version::V2, group);
}

std::vector<MLDMulticastListenerSession*> MLDProtocol::SessionGet() { return impl_->sessions.Get(); }

MLDProtocolInfo* MLDProtocol::ProtocolInfoGet() { return impl_->counters.Get(*this); }

void MLDProtocol::ProtocolInfoDestroy(MLDProtocolInfo& info) {
    impl_->counters.Destroy(info, "MLDProtocol", "MLDProtocolInfo");
}

// Both overloads go through the same base-typed container; the separate signatures only restrict
// which session types callers may pass.
void MLDProtocol::SessionDestroy(MLDv1MulticastListenerSession& session) { impl_->sessions.Remove(session); }
void MLDProtocol::SessionDestroy(MLDv2MulticastListenerSession& session) { impl_->sessions.Remove(session); }

}  // namespace API
