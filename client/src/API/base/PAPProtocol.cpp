/*
 * PAP keeps its two credentials on the client side in an Impl; both setters share Impl::Set, which
 * keeps the new value, reads both, and sends the pair through the link once neither is
 * std::nullopt.
 */
#include "flumen/api/PAPProtocol.h"

#include <optional>

#include "flumen/communication/PPPCommands.h"
#include "flumen/api/PPPProtocol.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

namespace CC = Corvane::Communication;

struct PAPProtocol::Impl {
    explicit Impl(PPPProtocol& link) : link(link) {}

    using Text = Detail::KeptSetting<std::optional<std::string>>;

    // Stores `text` in `value`, then sends the pair when both are set; a
    // refused send puts back what `value` held, an interrupted one leaves it
    // unknown (and the other setter refuses, naming it, until it is set again).
    void Set(Text& value, const std::string& text) {
        // Copied before Keep so that a refused send, or a partner value that cannot be read, can
        // restore it.
        const Text replaced = value;
        value.Keep(text);
        try {
            // Get throws while a value is unknown after an interrupted send; that throw lands in
            // catch (...), so the value just kept is put back as well.
            const std::optional<std::string>& id = peerId.Get();
            const std::optional<std::string>& secret = password.Get();
            if (id && secret)
                Detail::SendChanging([&] { link.send<CC::PPP::PAP::SetConfig>(*id, CC::SecretBytes(*secret)); }, value);
        } catch (const Corvane::RPC::CallInterrupted&) {
            // An interruption leaves whatever SendChanging made of value; it is not restored.
            throw;
        } catch (...) {
            value = replaced;
            throw;
        }
    }

    PPPProtocol& link;
    // Both start unset, so nothing is sent until each setter has run once; the texts name the
    // value and the remedy when it is unknown.
    Text peerId{std::nullopt, {"the peer ID", "set it again with PeerIDSet"}};
    Text password{std::nullopt, {"the password", "set it again with PasswordSet"}};
};

PAPProtocol::PAPProtocol(PPPProtocol& link) : PPPAuthProtocol(link, "PAP"), impl_(std::make_unique<Impl>(link)) {}

PAPProtocol::~PAPProtocol() = default;

bool PAPProtocol::Initialize() {
    // The attribute never reads the password; it always shows the mask.
    RegisterAttributeImpl("Password", [] { return std::string(CC::SecretBytes::kMasked); });
    RegisterAttribute("PeerID", &PAPProtocol::PeerIDGet);
    return PPPAuthProtocol::Initialize();
}

bool PAPProtocol::Finalize() { return PPPAuthProtocol::Finalize(); }

// value_or folds unset into empty, so an unset id and an empty one read the same.
std::string PAPProtocol::PeerIDGet() const { return impl_->peerId.Get().value_or(""); }

std::string PAPProtocol::PasswordGet() const { return impl_->password.Get().value_or(""); }

void PAPProtocol::PeerIDSet(const std::string& peerId) { impl_->Set(impl_->peerId, peerId); }

void PAPProtocol::PasswordSet(const std::string& password) { impl_->Set(impl_->password, password); }

PPPProtocol& PAPProtocol::GetPPPProtocol() { return impl_->link; }

const PPPProtocol& PAPProtocol::GetPPPProtocol() const { return impl_->link; }

}  // namespace API
