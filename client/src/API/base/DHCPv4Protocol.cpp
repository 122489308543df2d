/*
 * Configures and runs DHCPv4 for one IPv4 configuration of a port, sending each command through
 * the port's client with the remote id given at construction. Getters and setters map one to one
 * onto server commands, and the broadcast-flag commands are checked against the server's command
 * set first. A private Impl holds the parked start and the lazily made session information, and
 * both are released in Finalize.
 */
#include "flumen/api/DHCPv4Protocol.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/DHCPv4Commands.h"
#include "flumen/api/DHCPv4SessionInfo.h"
#include "flumen/api/Duration.h"
#include "flumen/api/IPv4Configuration.h"
#include "flumen/api/ParkedStart.h"

namespace API {

namespace CC = Corvane::Communication;
namespace V4 = Corvane::Communication::DHCPv4;

struct DHCPv4Protocol::Impl {
    // Released first: the session information, then the parked start.
    Detail::ParkedStart start{Detail::ParkedStart::Again::KeepsTheFirst};
    // Empty until DHCPv4SessionInfoGet first asks; after that, the same object is handed out until
    // Finalize.
    std::optional<ChildObject<DHCPv4SessionInfo>> sessionInfo;
};

DHCPv4Protocol::DHCPv4Protocol(IPv4Configuration& configuration, const Corvane::RPC::RemoteId& id)
    : AbstractObject(configuration, "DHCPv4"),
      Corvane::RPC::ClientObject<DHCPv4Protocol>(configuration.PortGet().getClient(), id),
      impl_(std::make_unique<Impl>()) {}

DHCPv4Protocol::~DHCPv4Protocol() = default;

bool DHCPv4Protocol::Initialize() {
    // Each attribute calls its getter, so reading it sends a command. The timeouts, held in
    // nanoseconds, are rendered through Duration.
    RegisterAttributeImpl("RetransmissionPolicy",
                          [this] { return ConvertRetransmissionPolicyToString(RetransmissionPolicyGet()); });
    RegisterAttributeImpl("InitialDiscoverTimeout",
                          [this] { return Duration(DiscoverInitialTimeoutGet()).toString(); });
    RegisterAttribute("MaximumDiscoverRetries", &DHCPv4Protocol::DiscoverMaxRetriesGet);
    RegisterAttributeImpl("InitialRequestTimeout", [this] { return Duration(RequestInitialTimeoutGet()).toString(); });
    RegisterAttribute("MaximumRequestRetries", &DHCPv4Protocol::RequestMaxRetriesGet);
    RegisterAttribute("BroadcastFlag.Enabled", &DHCPv4Protocol::BroadcastFlagIsEnabled);
    RegisterAttribute("Release.Enabled", &DHCPv4Protocol::ReleaseIsEnabled);
    return AbstractObject::Initialize();
}

bool DHCPv4Protocol::Finalize() {
    if (impl_) impl_->sessionInfo.reset();
    impl_.reset();
    return AbstractObject::Finalize();
}

void DHCPv4Protocol::Perform() {
    // Both start paths go through the same ParkedStart: Perform hands it the blocking send, and
    // PerformAsync hands it a lambda that returns the pending asynchronous send.
    impl_->start.Collect([this] { send<V4::Perform>(); });
}

void DHCPv4Protocol::PerformAsync() {
    impl_->start.Park([this] { return send_async<V4::Perform>(); });
}

void DHCPv4Protocol::Release() { send<V4::Release>(); }

RetransmissionPolicy DHCPv4Protocol::RetransmissionPolicyGet() const {
    // The server answers with its own enum, which is converted through an int32 to the API's
    // RetransmissionPolicy; the setter does the reverse.
    return RetransmissionPolicyFromWire(static_cast<std::int32_t>(send<V4::GetRetransmissionPolicy>()));
}

void DHCPv4Protocol::RetransmissionPolicySet(RetransmissionPolicy policy) {
    send<V4::SetRetransmissionPolicy>(static_cast<V4::RetransmissionPolicy>(RetransmissionPolicyToWire(policy)));
}

void DHCPv4Protocol::BroadcastFlagEnable(bool enable) {
    // Older servers lack this command, so asking the client first gives an UnsupportedFeature with
    // advice instead of a failed send.
    if (!getClient().hasCommandImpl(CC::WireName<V4::SetBroadcastFlag>()))
        throw UnsupportedFeature("Unable to configure the Broadcast flag in DHCP.  Please update your server.");
    send<V4::SetBroadcastFlag>(enable);
}

bool DHCPv4Protocol::BroadcastFlagIsEnabled() const {
    // Servers before the flag's commands always broadcast.
    if (!getClient().hasCommandImpl(CC::WireName<V4::GetBroadcastFlag>())) return true;
    return send<V4::GetBroadcastFlag>();
}

void DHCPv4Protocol::ReleaseEnable(bool enable) { send<V4::SetReleaseEnabled>(enable); }

bool DHCPv4Protocol::ReleaseIsEnabled() const { return send<V4::GetReleaseEnabled>(); }

// Both timeouts are in nanoseconds, the same unit the setters take.
std::int64_t DHCPv4Protocol::DiscoverInitialTimeoutGet() const { return send<V4::GetInitialDiscoverTimeout>(); }

void DHCPv4Protocol::DiscoverInitialTimeoutSet(std::int64_t nanoseconds) {
    send<V4::SetInitialDiscoverTimeout>(nanoseconds);
}

std::int32_t DHCPv4Protocol::DiscoverMaxRetriesGet() const { return send<V4::GetMaximumDiscoverRetries>(); }

void DHCPv4Protocol::DiscoverMaxRetriesSet(std::int32_t retries) { send<V4::SetMaximumDiscoverRetries>(retries); }

std::int64_t DHCPv4Protocol::RequestInitialTimeoutGet() const { return send<V4::GetInitialRequestTimeout>(); }

void DHCPv4Protocol::RequestInitialTimeoutSet(std::int64_t nanoseconds) {
    send<V4::SetInitialRequestTimeout>(nanoseconds);
}

std::int32_t DHCPv4Protocol::RequestMaxRetriesGet() const { return send<V4::GetMaximumRequestRetries>(); }

void DHCPv4Protocol::RequestMaxRetriesSet(std::int32_t retries) { send<V4::SetMaximumRequestRetries>(retries); }

DHCPv4SessionInfo* DHCPv4Protocol::DHCPv4SessionInfoGet() {
    // If constructing or initialising the session information throws, the optional stays empty and
    // the next call tries again.
    if (!impl_->sessionInfo) impl_->sessionInfo.emplace(new DHCPv4SessionInfo(*this));
    return impl_->sessionInfo->Get();
}

}  // namespace API
