/*
 * Implements the IPv6 echo factory as a plain owner of sessions. Each session sends its own create
 * command from its constructor, so this class never talks to the server. Resetting the Impl in
 * Finalize releases all sessions.
 */
#include "flumen/api/ICMPv6Protocol.h"

#include "flumen/api/ChildObjects.h"
#include "flumen/api/EchoIdentifier.h"
#include "flumen/api/ICMPv6EchoSession.h"
#include "flumen/api/IPv6Configuration.h"

namespace API {

struct ICMPv6Protocol::Impl {
    IPv6Configuration& configuration;
    ChildObjects<ICMPv6EchoSession> sessions;
};

ICMPv6Protocol::ICMPv6Protocol(IPv6Configuration& configuration)
    : AbstractObject(configuration, "ICMPv6Protocol"), impl_(new Impl{configuration, {}}) {}

ICMPv6Protocol::~ICMPv6Protocol() = default;

bool ICMPv6Protocol::Initialize() { return AbstractObject::Initialize(); }

bool ICMPv6Protocol::Finalize() {
    impl_.reset();
    return AbstractObject::Finalize();
}

ICMPv6EchoSession* ICMPv6Protocol::SessionAdd() {
    // The identifier is drawn from the process-wide IPv6 sequence before creation, so a failed
    // creation still uses it up.
    return SessionAdd(Detail::NextEchoIdentifier(Detail::EchoFamily::IPv6));
}

ICMPv6EchoSession* ICMPv6Protocol::SessionAdd(int identifier) {
    // If the session constructor throws on its create send, nothing is added to the list.
    return impl_->sessions.Add(new ICMPv6EchoSession(*this, identifier));
}

// The ChildObjects list only removes a session it holds.
void ICMPv6Protocol::SessionDestroy(ICMPv6EchoSession& session) { impl_->sessions.Remove(session); }

std::vector<ICMPv6EchoSession*> ICMPv6Protocol::SessionGet() { return impl_->sessions.Get(); }

FlumenPort& ICMPv6Protocol::PortGet() { return impl_->configuration.GetFlumenPort(); }

}  // namespace API
