#include "PAPProtocol.h"

#include <optional>
#include <utility>

#include "Corvane/Communication/PPPCommands.h"
#include "PPPProtocol.h"
#include "RemoteSetting.h"

namespace API {

namespace CC = Corvane::Communication;

struct PAPProtocol::Impl {
    explicit Impl(PPPProtocol& link) : link(link) {}

    using Text = Detail::KeptSetting<std::optional<std::string>>;

    // Stores `text` in `value`, then sends the pair when both are set; a
    // refused send puts back what `value` held, an interrupted one leaves it
    // unknown.
    void Set(Text& value, const std::string& text) {
        Text replaced = std::exchange(value, Text(text));
        try {
            const std::optional<std::string>& id = peerId.Get();
            const std::optional<std::string>& secret = password.Get();
            if (id && secret)
                Detail::SendChanging([&] { link.send<CC::PPP::PAP::SetConfig>(*id, CC::SecretBytes(*secret)); }, value);
        } catch (const Corvane::RPC::CallInterrupted&) {
            throw;
        } catch (...) {
            value = std::move(replaced);
            throw;
        }
    }

    PPPProtocol& link;
    Text peerId;
    Text password;
};

PAPProtocol::PAPProtocol(PPPProtocol& link) : PPPAuthProtocol(link, "PAP"), impl_(std::make_unique<Impl>(link)) {}

PAPProtocol::~PAPProtocol() = default;

bool PAPProtocol::Initialize() {
    RegisterAttributeImpl("Password", [] { return std::string(CC::SecretBytes::kMasked); });
    RegisterAttribute("PeerID", &PAPProtocol::PeerIDGet);
    return PPPAuthProtocol::Initialize();
}

bool PAPProtocol::Finalize() { return PPPAuthProtocol::Finalize(); }

std::string PAPProtocol::PeerIDGet() const { return impl_->peerId.Get().value_or(""); }

std::string PAPProtocol::PasswordGet() const { return impl_->password.Get().value_or(""); }

void PAPProtocol::PeerIDSet(const std::string& peerId) { impl_->Set(impl_->peerId, peerId); }

void PAPProtocol::PasswordSet(const std::string& password) { impl_->Set(impl_->password, password); }

PPPProtocol& PAPProtocol::GetPPPProtocol() { return impl_->link; }

const PPPProtocol& PAPProtocol::GetPPPProtocol() const { return impl_->link; }

}  // namespace API
