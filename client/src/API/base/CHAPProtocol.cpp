/*
 * Holds the CHAP secret of a PPP link: each set sends it through the link and keeps it only after
 * the send returns. The registered description attribute always shows a masked constant.
 */
#include "flumen/api/CHAPProtocol.h"

#include "flumen/communication/PPPCommands.h"
#include "flumen/api/PPPProtocol.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

namespace CC = Corvane::Communication;

struct CHAPProtocol::Impl {
    explicit Impl(PPPProtocol& link) : link(link) {}

    PPPProtocol& link;
    Detail::KeptSetting<std::string> secret;
};

CHAPProtocol::CHAPProtocol(PPPProtocol& link) : PPPAuthProtocol(link, "CHAP"), impl_(std::make_unique<Impl>(link)) {}

CHAPProtocol::~CHAPProtocol() = default;

bool CHAPProtocol::Initialize() {
    // The attribute reads the masked constant, never the stored secret, so descriptions cannot
    // reveal it.
    RegisterAttributeImpl("Secret", [] { return std::string(CC::SecretBytes::kMasked); });
    return PPPAuthProtocol::Initialize();
}

bool CHAPProtocol::Finalize() { return PPPAuthProtocol::Finalize(); }

std::string CHAPProtocol::SecretGet() const { return impl_->secret.Get(); }

void CHAPProtocol::SecretSet(const std::string& secret) {
    // Keep runs only once the send returns, so a send that throws leaves the previous secret in
    // place.
    Detail::SendChanging([&] { impl_->link.send<CC::PPP::CHAP::SetSecret>(CC::SecretBytes(secret)); }, impl_->secret);
    impl_->secret.Keep(secret);
}

PPPProtocol& CHAPProtocol::GetPPPProtocol() { return impl_->link; }

const PPPProtocol& CHAPProtocol::GetPPPProtocol() const { return impl_->link; }

}  // namespace API
