/*
 * Proxies the server's IPv6 stack on one port. Each getter or setter sends one IPv6 command
 * through the ClientObject base, whose remote id comes from AddIPv6Protocol, sent on the port
 * during construction. Impl keeps the port reference, the ICMPv6, DHCPv6 and MLD children made on
 * first use, and the parked background autoconfiguration. Finalize drops Impl, and with it those
 * children, before the base chain runs, so calls that use Impl come before Finalize.
 */
#include "flumen/api/IPv6Configuration.h"

#include <regex.h>

#include <cstdint>
#include <optional>
#include <string>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/DHCPv6Commands.h"
#include "flumen/communication/IPv6Commands.h"
#include "flumen/api/DHCPv6Protocol.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/ICMPv6Protocol.h"
#include "flumen/api/MLDProtocol.h"
#include "flumen/address/IPv6Address.h"
#include "flumen/api/ParkedRequests.h"
#include "flumen/api/RegexHelper.h"

namespace API {

namespace CC = Corvane::Communication;

namespace {

// Group 1 is the address of hex digits and colons and group 2 the one-to-three-digit prefix
// length. A text with a dotted IPv4 tail does not match, so it is passed on whole with the default
// length.
const RegexHelper sIPv6WithNetMaskRegex("^([0-9a-fA-F:]*)/([0-9]{1,3})$", REG_EXTENDED | REG_ICASE);

constexpr int kDefaultPrefixLength = 64;
// What an unset gateway reads as.
constexpr const char* kNoGateway = "0000:0000:0000:0000:0000:0000:0000:0000";

}  // namespace

struct IPv6Configuration::Impl {
    explicit Impl(FlumenPort& port) : port(port) {}

    FlumenPort& port;
    // The ICMPv6, DHCPv6 and MLD protocol objects join here, made on first use.
    std::optional<ChildObject<ICMPv6Protocol>> icmp;
    // Each optional stays empty until its first Protocol...Get, so a constructor that throws
    // leaves nothing and the next call tries again.
    std::optional<ChildObject<DHCPv6Protocol>> dhcp;
    std::optional<ChildObject<MLDProtocol>> mld;
    // Holds the request started by StatelessAutoconfigurationAsync until
    // StatelessAutoconfiguration collects it.
    Detail::ParkedRequest<void> autoconfiguration;
};

// Base initializers run in declaration order, so AddIPv6Protocol is sent on the port before Impl
// exists, and if it throws, Impl is never made.
IPv6Configuration::IPv6Configuration(FlumenPort& port)
    : Layer3Configuration(port, "IPv6Configuration"),
      Corvane::RPC::ClientObject<IPv6Configuration>(port.getClient(), port.send<CC::IPv6::AddIPv6Protocol>()),
      impl_(std::make_unique<Impl>(port)) {}

IPv6Configuration::~IPv6Configuration() = default;

bool IPv6Configuration::Initialize() {
    RegisterAttribute("LinkLocalIP", &IPv6Configuration::IpLinkLocalGet);
    RegisterAttribute("ManualIP", &IPv6Configuration::IpManualGet);
    RegisterAttribute("StatelessIP", &IPv6Configuration::IpStatelessGet);
    RegisterAttribute("DHCPIP", &IPv6Configuration::IpDhcpGet);
    RegisterAttribute("ManualGateway", &IPv6Configuration::GatewayGet);
    RegisterAttribute("AdvertisedGateways", &IPv6Configuration::GatewayAdvertisedGet);
    return Layer3Configuration::Initialize();
}

bool IPv6Configuration::Finalize() {
    // Resetting Impl releases the children and any parked autoconfiguration without waiting,
    // before the base chain finalizes.
    impl_.reset();
    return Layer3Configuration::Finalize();
}

std::string IPv6Configuration::IpLinkLocalGet() const { return send<CC::IPv6::GetLinkLocalIP>(); }

void IPv6Configuration::IpManualAdd(const std::string& address) {
    int prefixLength = kDefaultPrefixLength;
    // For example, "2001:db8::1/48" sends "2001:db8::1" with 48, and "2001:db8::1" sends itself
    // with 64.
    const std::string bare = GetIPv6AddressWithoutNetmask(address, prefixLength);
    send<CC::IPv6::AddManualIP>(bare, std::int32_t{prefixLength});
}

void IPv6Configuration::IpManualRemove(const std::string& address) { send<CC::IPv6::RemoveManualIP>(address); }

void IPv6Configuration::IpManualClear() { send<CC::IPv6::ClearManualIPs>(); }

std::vector<std::string> IPv6Configuration::IpManualGet() const { return send<CC::IPv6::GetManualIPs>(); }

std::vector<std::string> IPv6Configuration::IpStatelessGet() const { return send<CC::IPv6::GetStatelessIPs>(); }

std::vector<std::string> IPv6Configuration::IpDhcpGet() const { return send<CC::IPv6::GetDHCPIPs>(); }

std::string IPv6Configuration::GatewayManualGet() const {
    std::string gateway = send<CC::IPv6::GetGateway>();
    // The server answers with an empty text when no gateway is set, and that is turned into the
    // full all-zero form.
    return gateway.empty() ? kNoGateway : gateway;
}

std::string IPv6Configuration::GatewayGet() const { return GatewayManualGet(); }

void IPv6Configuration::GatewayManualSet(const std::string& gateway) {
    // The text is checked locally first, so a bad one never reaches the server.
    if (!IsValidLayer3Address(gateway)) throw PrivateExceptions::BadIPAddress(gateway);
    send<CC::IPv6::SetGateway>(gateway);
}

void IPv6Configuration::GatewaySet(const std::string& gateway) { GatewayManualSet(gateway); }

std::vector<std::string> IPv6Configuration::GatewayAdvertisedGet() const { return send<CC::IPv6::GetRouters>(); }

void IPv6Configuration::StatelessAutoconfiguration() {
    // Collect waits on a parked asynchronous request if there is one; otherwise it runs this
    // synchronous send.
    impl_->autoconfiguration.Collect([this] { send<CC::IPv6::StatelessAutoconfiguration>(); });
}

void IPv6Configuration::StatelessAutoconfigurationAsync() {
    impl_->autoconfiguration.Park([this] { return send_async<CC::IPv6::StatelessAutoconfiguration>(); });
}

std::string IPv6Configuration::NeighborDiscovery(const std::string& address) {
    return send<CC::IPv6::NeighborDiscovery>(address);
}

std::string IPv6Configuration::Resolve(const std::string& address) { return send<CC::IPv6::Resolve>(address); }

std::string IPv6Configuration::SelectSourceAddressFor(const std::string& destination) {
    return send<CC::IPv6::SelectSourceAddress>(destination);
}

FlumenPort& IPv6Configuration::GetFlumenPort() { return PortGet(); }

const FlumenPort& IPv6Configuration::GetFlumenPort() const { return PortGet(); }

ICMPv6Protocol* IPv6Configuration::ProtocolIcmpGet() {
    // The child is made with this configuration as its parent, and emplace only follows a
    // constructor that returned.
    if (!impl_->icmp) impl_->icmp.emplace(new ICMPv6Protocol(*this));
    return impl_->icmp->Get();
}

MLDProtocol* IPv6Configuration::ProtocolMldGet() {
    if (!impl_->mld) impl_->mld.emplace(new MLDProtocol(*this));
    return impl_->mld->Get();
}

FlumenServer* IPv6Configuration::ServerGet() { return PortGet().ServerGet(); }

std::string IPv6Configuration::GetIPv6AddressWithoutNetmask(const std::string& text, int& prefixLength) {
    // Set first, so that every return path, including a text that does not match, leaves 64.
    prefixLength = kDefaultPrefixLength;
    const std::vector<std::string> parts = sIPv6WithNetMaskRegex.getMatches(text, 3);
    // Fewer than three parts means no match, and the whole text is returned as the address.
    if (parts.size() < 3) return text;
    // At most three digits, so stoi cannot overflow; values such as 200 are passed on for the
    // server to judge.
    prefixLength = std::stoi(parts[2]);
    return parts[1];
}

bool IPv6Configuration::IsValidLayer3Address(const std::string& address) {
    // The parser refuses an empty text by throwing: for this check it is
    // simply no address.
    if (address.empty()) return false;
    try {
        // Any std::exception from the parser counts as invalid, which keeps this check from
        // throwing.
        return Corvane::IPv6Address::IsValidAddress(address);
    } catch (const std::exception&) {
        return false;
    }
}

DHCPv6Protocol* IPv6Configuration::ProtocolDhcpGet() {
    if (!impl_->dhcp) {
        // The remote id is fetched from the port before the child is built, so a failed Create
        // leaves dhcp empty.
        const Corvane::RPC::RemoteId id = PortGet().send<CC::DHCPv6::Create>();
        impl_->dhcp.emplace(new DHCPv6Protocol(*this, id));
    }
    return impl_->dhcp->Get();
}

}  // namespace API
