#include "PAPProtocol.h"

#include <optional>
#include <utility>

#include "Corvane/Communication/PPPCommands.h"
#include "PPPProtocol.h"

namespace API {

namespace CC = Corvane::Communication;

struct PAPProtocol::Impl {
    explicit Impl(PPPProtocol& link) : link(link) {}

    // Stores `text` in `value`, then sends the pair when both are set; a
    // refused send puts back what `value` held.
    void Set(std::optional<std::string>& value, const std::string& text) {
        std::optional<std::string> replaced = std::exchange(value, text);
        if (!peerId || !password) return;
        try {
            link.send<CC::PPP::PAP::SetConfig>(*peerId, CC::SecretBytes(*password));
        } catch (...) {
            value = std::move(replaced);
            throw;
        }
    }

    PPPProtocol& link;
    std::optional<std::string> peerId;
    std::optional<std::string> password;
};

PAPProtocol::PAPProtocol(PPPProtocol& link) : PPPAuthProtocol(link, "PAP"), impl_(std::make_unique<Impl>(link)) {}

PAPProtocol::~PAPProtocol() = default;

bool PAPProtocol::Initialize() {
    RegisterAttributeImpl("Password", [] { return std::string(CC::SecretBytes::kMasked); });
    RegisterAttribute("PeerID", &PAPProtocol::PeerIDGet);
    return PPPAuthProtocol::Initialize();
}

bool PAPProtocol::Finalize() { return PPPAuthProtocol::Finalize(); }

std::string PAPProtocol::PeerIDGet() const { return impl_->peerId.value_or(""); }

std::string PAPProtocol::PasswordGet() const { return impl_->password.value_or(""); }

void PAPProtocol::PeerIDSet(const std::string& peerId) { impl_->Set(impl_->peerId, peerId); }

void PAPProtocol::PasswordSet(const std::string& password) { impl_->Set(impl_->password, password); }

PPPProtocol& PAPProtocol::GetPPPProtocol() { return impl_->link; }

const PPPProtocol& PAPProtocol::GetPPPProtocol() const { return impl_->link; }

}  // namespace API
