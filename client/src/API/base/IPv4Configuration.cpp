/*
 * Client proxy of the IPv4 stack on a port. Construction asks the port to add the stack and adopts
 * its id; setters check dotted addresses locally before sending, and getters always ask the
 * server. The Impl holds the ICMP, DHCPv4 and IGMP children made on first use, and a table of
 * parked address resolutions keyed by text and cache use, all released when Finalize resets it.
 */
#include "flumen/api/IPv4Configuration.h"

#include <regex.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/DHCPv4Commands.h"
#include "flumen/communication/IPv4Commands.h"
#include "flumen/api/DHCPv4Protocol.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/ICMPProtocol.h"
#include "flumen/api/IGMPProtocol.h"
#include "flumen/address/IPv4Address.h"
#include "flumen/api/ParkedRequests.h"
#include "flumen/api/RegexHelper.h"

namespace API {

namespace CC = Corvane::Communication;

namespace {

// Four octets 0 to 255 without leading zeros, a slash, and a prefix length
// 0 to 32 of one or two digits.
const RegexHelper sIPv4WithNetMaskRegex(
    "^([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])\\.([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])\\."
    "([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])\\.([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])/"
    "([0-9]|[0-1][0-9]|2[0-9]|3[0-2])$",
    REG_EXTENDED | REG_ICASE);

void CheckAddress(const std::string& address) {
    if (!Corvane::IPv4Address::IsValidAddress(address)) throw PrivateExceptions::BadIPAddress(address);
}

// The dotted netmask of a prefix length 0 to 32.
std::string NetmaskOf(int prefixLength) {
    const std::uint32_t mask = prefixLength == 0 ? 0 : ~std::uint32_t{0} << (32 - prefixLength);
    return std::to_string(mask >> 24) + "." + std::to_string((mask >> 16) & 0xff) + "." +
           std::to_string((mask >> 8) & 0xff) + "." + std::to_string(mask & 0xff);
}

// A resolution's key: the address as given, and whether the ARP cache is used.
using ResolutionKey = std::pair<std::string, bool>;

}  // namespace

struct IPv4Configuration::Impl {
    Impl(FlumenPort& port, IPv4Configuration& self) : port(port), self(self) {}

    // The key pairs text and cache use, so ProtocolArp and Resolve for the same text never share
    // an answer; the int32 sent is 1 with the cache and 0 without.
    std::string Resolve(const std::string& address, bool useCache) {
        CheckAddress(address);
        return resolutions.Collect({address, useCache}, [&] {
            return self.send<CC::IPv4::ResolveIP>(address, std::int32_t{useCache});
        });
    }
    void ResolveAsync(const std::string& address, bool useCache) {
        CheckAddress(address);
        // Parks the asynchronous request under the same key the waiting form collects from.
        resolutions.Park({address, useCache}, [&] {
            return self.send_async<CC::IPv4::ResolveIP>(address, std::int32_t{useCache});
        });
    }

    FlumenPort& port;
    IPv4Configuration& self;
    // The ICMP, DHCPv4 and IGMP protocol objects join here, made on first use.
    std::optional<ChildObject<ICMPProtocol>> icmp;
    std::optional<ChildObject<DHCPv4Protocol>> dhcp;
    std::optional<ChildObject<IGMPProtocol>> igmp;
    // Declared last, so the parked requests go before the protocol children when the Impl is
    // destroyed.
    Detail::ParkedRequests<ResolutionKey, std::string> resolutions;
};

IPv4Configuration::IPv4Configuration(FlumenPort& port)
    : Layer3Configuration(port, "IPv4Configuration"),
      Corvane::RPC::ClientObject<IPv4Configuration>(port.getClient(), port.send<CC::IPv4::AddIPv4Protocol>()),
      impl_(std::make_unique<Impl>(port, *this)) {}

IPv4Configuration::~IPv4Configuration() = default;

bool IPv4Configuration::Initialize() {
    RegisterAttribute("IP", &IPv4Configuration::IpGet);
    RegisterAttribute("Gateway", &IPv4Configuration::GatewayGet);
    RegisterAttribute("Netmask", &IPv4Configuration::NetmaskGet);
    return Layer3Configuration::Initialize();
}

// Resetting the Impl releases the ICMP, DHCPv4 and IGMP children and the parked resolutions before
// the layer itself finalizes.
bool IPv4Configuration::Finalize() {
    impl_.reset();
    return Layer3Configuration::Finalize();
}

void IPv4Configuration::IpSet(const std::string& address) {
    const std::vector<std::string> parts = sIPv4WithNetMaskRegex.getMatches(address, 16);
    if (parts.size() == 6) {
        send<CC::IPv4::SetIP>(parts[1] + "." + parts[2] + "." + parts[3] + "." + parts[4]);
        send<CC::IPv4::SetNetmask>(NetmaskOf(std::stoi(parts[5])));
        return;
    }
    CheckAddress(address);
    send<CC::IPv4::SetIP>(address);
}

std::string IPv4Configuration::IpGet() const { return send<CC::IPv4::GetIP>(); }

void IPv4Configuration::GatewaySet(const std::string& gateway) {
    CheckAddress(gateway);
    send<CC::IPv4::SetGateway>(gateway);
}

std::string IPv4Configuration::GatewayGet() const { return send<CC::IPv4::GetGateway>(); }

void IPv4Configuration::NetmaskSet(const std::string& netmask) { send<CC::IPv4::SetNetmask>(netmask); }

std::string IPv4Configuration::NetmaskGet() const { return send<CC::IPv4::GetNetmask>(); }

std::string IPv4Configuration::ProtocolArp(const std::string& address) { return impl_->Resolve(address, false); }

void IPv4Configuration::ProtocolArpAsync(const std::string& address) { impl_->ResolveAsync(address, false); }

std::string IPv4Configuration::Resolve(const std::string& address) { return impl_->Resolve(address, true); }

void IPv4Configuration::ResolveAsync(const std::string& address) { impl_->ResolveAsync(address, true); }

void IPv4Configuration::ProtocolGratuitousArpRequest() { send<CC::IPv4::SendGratuitousARPRequest>(); }

void IPv4Configuration::ProtocolGratuitousArpReply() { send<CC::IPv4::SendGratuitousARPReply>(); }

FlumenPort& IPv4Configuration::GetFlumenPort() { return PortGet(); }

const FlumenPort& IPv4Configuration::GetFlumenPort() const { return PortGet(); }

ICMPProtocol* IPv4Configuration::ProtocolIcmpGet() {
    // The optional stays empty until the first call, so one ICMP object is made and the
    // ChildObject owns it afterwards.
    if (!impl_->icmp) impl_->icmp.emplace(new ICMPProtocol(*this));
    return impl_->icmp->Get();
}

IGMPProtocol* IPv4Configuration::ProtocolIgmpGet() {
    if (!impl_->igmp) impl_->igmp.emplace(new IGMPProtocol(*this));
    return impl_->igmp->Get();
}

FlumenServer* IPv4Configuration::ServerGet() { return PortGet().ServerGet(); }

bool IPv4Configuration::IsValidLayer3Address(const std::string& address) {
    return Corvane::IPv4Address::IsValidAddress(address);
}

DHCPv4Protocol* IPv4Configuration::ProtocolDhcpGet() {
    if (!impl_->dhcp) {
        // The id is fetched before anything is stored, so a failing create leaves dhcp empty for
        // the next call to retry.
        const Corvane::RPC::RemoteId id = PortGet().send<CC::DHCPv4::Create>();
        impl_->dhcp.emplace(new DHCPv4Protocol(*this, id));
    }
    return impl_->dhcp->Get();
}

}  // namespace API
