/*
 * Forwards a DHCPv6 client's settings and actions to the server, one command each. Impl holds the
 * only local state: a ParkedStart for a background Perform, and the session information, made on
 * first use. Perform and PerformAsync share that ParkedStart: PerformAsync parks an asynchronous
 * send, and Perform collects it or else sends a blocking one. The timing getters and setters and
 * their attributes are all generated from the FLUMEN_DHCPV6_TIMINGS list, so a new entry there
 * gets methods and an attribute without changes here.
 */
#include "flumen/api/DHCPv6Protocol.h"

#include <optional>
#include <type_traits>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/DHCPv6Commands.h"
#include "flumen/api/DHCPv6SessionInfo.h"
#include "flumen/api/Duration.h"
#include "flumen/api/IPv6Configuration.h"
#include "flumen/api/ParkedStart.h"

namespace API {

namespace V6 = Corvane::Communication::DHCPv6;

struct DHCPv6Protocol::Impl {
    // Released first: the session information, then the background exchange.
    Detail::ParkedStart start{Detail::ParkedStart::Again::ReplacesTheFirst};
    // Empty until the first DHCPv6SessionInfoGet.
    std::optional<ChildObject<DHCPv6SessionInfo>> sessionInfo;
};

// The client connection comes from the configuration's port; the given id is used as is, and
// nothing is sent.
DHCPv6Protocol::DHCPv6Protocol(IPv6Configuration& configuration, const Corvane::RPC::RemoteId& id)
    : AbstractObject(configuration, "DHCPv6"),
      Corvane::RPC::ClientObject<DHCPv6Protocol>(configuration.PortGet().getClient(), id),
      impl_(std::make_unique<Impl>()) {}

DHCPv6Protocol::~DHCPv6Protocol() = default;

bool DHCPv6Protocol::Initialize() {
    RegisterAttributeImpl("RetransmissionPolicy",
                          [this] { return ConvertRetransmissionPolicyToString(RetransmissionPolicyGet()); });
    // Times and durations read as durations, first; the retry counts as numbers.
#define FLUMEN_DHCPV6_TIME_ATTRIBUTE(Message, Parameter, Type)                                                        \
    if constexpr (std::is_same_v<Type, std::int64_t>)                                                     \
        RegisterAttributeImpl(#Message #Parameter, [this] { return Duration(Message##Parameter##Get()).toString(); });
    // Each entry expands to an if constexpr on its type. Only the std::int64_t entries register
    // here, with Duration text; the std::int32_t ones are picked up by the second pass below. The
    // name is Message and Parameter joined with no separator: an entry (Solicit, InitialTimeout,
    // std::int64_t) becomes "SolicitInitialTimeout".
    FLUMEN_DHCPV6_TIMINGS(FLUMEN_DHCPV6_TIME_ATTRIBUTE)
#undef FLUMEN_DHCPV6_TIME_ATTRIBUTE
#define FLUMEN_DHCPV6_COUNT_ATTRIBUTE(Message, Parameter, Type) \
    if constexpr (std::is_same_v<Type, std::int32_t>)     \
        RegisterAttribute(#Message #Parameter, &DHCPv6Protocol::Message##Parameter##Get);
    FLUMEN_DHCPV6_TIMINGS(FLUMEN_DHCPV6_COUNT_ATTRIBUTE)
#undef FLUMEN_DHCPV6_COUNT_ATTRIBUTE
    return AbstractObject::Initialize();
}

bool DHCPv6Protocol::Finalize() {
    // The session information is released before the parked start. The check lets a second
    // Finalize run after impl_ is already gone.
    if (impl_) impl_->sessionInfo.reset();
    impl_.reset();
    return AbstractObject::Finalize();
}

void DHCPv6Protocol::Perform() {
    // Collect runs the blocking send only when nothing is parked.
    impl_->start.Collect([this] { send<V6::Perform>(); });
}

void DHCPv6Protocol::PerformAsync() {
    // Built with ReplacesTheFirst, so a second PerformAsync drops the earlier pending exchange.
    impl_->start.Park([this] { return send_async<V6::Perform>(); });
}

void DHCPv6Protocol::Release() { send<V6::Release>(); }

void DHCPv6Protocol::ReleaseEnable(bool enable) { send<V6::SetReleaseEnabled>(enable); }

bool DHCPv6Protocol::ReleaseIsEnabled() const { return send<V6::GetReleaseEnabled>(); }

RetransmissionPolicy DHCPv6Protocol::RetransmissionPolicyGet() const {
    // The wire enum is read as a plain number before it is mapped, so an unexpected value becomes
    // Unknown instead of failing here.
    return RetransmissionPolicyFromWire(static_cast<std::int32_t>(send<V6::GetRetransmissionPolicy>()));
}

void DHCPv6Protocol::RetransmissionPolicySet(RetransmissionPolicy policy) {
    // RetransmissionPolicyToWire throws for unsupported values, before the send.
    send<V6::SetRetransmissionPolicy>(static_cast<V6::RetransmissionPolicy>(RetransmissionPolicyToWire(policy)));
}

// Each timing's Get and Set map to the Get and Set commands of the same name in the DHCPv6 command
// namespace.
#define FLUMEN_DHCPV6_TIMING_DEFINITIONS(Message, Parameter, Type)                                      \
    Type DHCPv6Protocol::Message##Parameter##Get() const { return send<V6::Get##Message##Parameter>(); }             \
    void DHCPv6Protocol::Message##Parameter##Set(Type value) { send<V6::Set##Message##Parameter>(value); }
FLUMEN_DHCPV6_TIMINGS(FLUMEN_DHCPV6_TIMING_DEFINITIONS)
#undef FLUMEN_DHCPV6_TIMING_DEFINITIONS

DHCPv6SessionInfo* DHCPv6Protocol::DHCPv6SessionInfoGet() {
    // If the constructor throws, the optional stays empty, so the next call tries again.
    // ChildObject takes ownership of the raw pointer.
    if (!impl_->sessionInfo) impl_->sessionInfo.emplace(new DHCPv6SessionInfo(*this));
    return impl_->sessionInfo->Get();
}

}  // namespace API
