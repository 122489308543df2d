/*
 * Implements the IPv4 echo factory: each add first creates the session on the server through the
 * port's client, then wraps the returned id in a local session owned by a ChildObjects list. The
 * protocol keeps no remote object of its own. Resetting the Impl in Finalize releases every
 * session.
 */
#include "flumen/api/ICMPProtocol.h"

#include <cstdint>

#include "flumen/api/ChildObjects.h"
#include "flumen/communication/ICMPCommands.h"
#include "flumen/api/EchoIdentifier.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/ICMPEchoSession.h"
#include "flumen/api/IPv4Configuration.h"

namespace API {

namespace CC = Corvane::Communication;

// self lets the Impl hand the protocol to each new session as its parent.
struct ICMPProtocol::Impl {
    ICMPProtocol& self;
    IPv4Configuration& configuration;
    Corvane::RPC::Client& client;
    ChildObjects<ICMPEchoSession> sessions;

    // The create command runs before any local object exists, so a failed send leaves no session
    // behind. The list takes ownership of the new session and returns it.
    ICMPEchoSession* addEchoSession(int identifier) {
        FlumenPort& port = configuration.GetFlumenPort();
        const Corvane::RPC::RemoteId id =
            client.send<CC::ICMPv4::CreateSession>(port.getRemoteId(), std::int32_t{identifier});
        return sessions.Add(new ICMPEchoSession(self, id, identifier));
    }
};

ICMPProtocol::ICMPProtocol(IPv4Configuration& configuration)
    : AbstractObject(configuration, "ICMPProtocol"),
      impl_(new Impl{*this, configuration, configuration.GetFlumenPort().getClient(), {}}) {}

ICMPProtocol::~ICMPProtocol() = default;

bool ICMPProtocol::Initialize() { return AbstractObject::Initialize(); }

bool ICMPProtocol::Finalize() {
    // Destroying the ChildObjects list releases each session, and each session sends its own
    // destroy.
    impl_.reset();
    return AbstractObject::Finalize();
}

ICMPEchoSession* ICMPProtocol::SessionAdd() {
    // The next identifier is drawn before the send, so it is used up even if the creation fails.
    return impl_->addEchoSession(Detail::NextEchoIdentifier(Detail::EchoFamily::IPv4));
}

ICMPEchoSession* ICMPProtocol::SessionAdd(int identifier) { return impl_->addEchoSession(identifier); }

// The ChildObjects list only removes a session it holds.
void ICMPProtocol::SessionDestroy(ICMPEchoSession& session) { impl_->sessions.Remove(session); }

std::vector<ICMPEchoSession*> ICMPProtocol::SessionGet() { return impl_->sessions.Get(); }

FlumenServer* ICMPProtocol::ServerGet() { return impl_->configuration.ServerGet(); }

FlumenPort& ICMPProtocol::PortGet() { return impl_->configuration.GetFlumenPort(); }

}  // namespace API
