// The IPv6 layer 3 of a port: the proxy of the server's IPv6 stack on the
// port. The server keeps the port's addresses (manual, autoconfigured, DHCPv6
// and link-local), its manual gateway and the routers it learned, and answers
// neighbour discovery, resolution and source address selection. Addresses
// travel as text both ways; the client never parses what it receives.
//
// Made only by the port (Layer3IPv6Set), which owns it as its one layer 3.
// Nothing is cached. At most one background autoconfiguration is in flight.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/Layer3Configuration.h"
#include "flumen/api/Proxy.h"

namespace API {

class DHCPv6Protocol;
class FlumenPort;
class FlumenServer;
class ICMPv6Protocol;
class MLDProtocol;

class IPv6Configuration : public Layer3Configuration,
                          public Corvane::RPC::ClientObject<IPv6Configuration>,
                          public proxy::Proxiable<IPv6Configuration> {
public:
    // Sends "IPv6.AddIPv6Protocol" with the port's id; its failure passes out.
    explicit IPv6Configuration(FlumenPort& port);
    ~IPv6Configuration() override;

    // Registers "LinkLocalIP", "ManualIP", "StatelessIP", "DHCPIP",
    // "ManualGateway" and "AdvertisedGateways", each asked of the server when read.
    bool Initialize() override;
    // Drops a background autoconfiguration still parked, without waiting.
    bool Finalize() override;

    std::string IpLinkLocalGet() const;
    // An address with an optional "/<prefix length>" (64 without); the server
    // judges both parts.
    void IpManualAdd(const std::string& address);
    // Sent as given; an address that was not added is left alone by the server.
    void IpManualRemove(const std::string& address);
    void IpManualClear();
    // Each "<address>/<prefix length>", as the server writes them.
    std::vector<std::string> IpManualGet() const;
    std::vector<std::string> IpStatelessGet() const;
    std::vector<std::string> IpDhcpGet() const;

    // The manual gateway; the all-zero address in full form when none is set.
    std::string GatewayManualGet() const;
    std::string GatewayGet() const;
    // BadIPAddress, with nothing sent, for a text that is no IPv6 address;
    // otherwise sent as given.
    void GatewayManualSet(const std::string& gateway);
    void GatewaySet(const std::string& gateway);
    // The routers learned from router advertisements.
    std::vector<std::string> GatewayAdvertisedGet() const;

    // Waits for the server's stateless autoconfiguration: collects the one
    // started by StatelessAutoconfigurationAsync (and its error), else sends
    // its own request. The Async form returns at once, and sends nothing while
    // one is in flight.
    void StatelessAutoconfiguration();
    void StatelessAutoconfigurationAsync();

    // The MAC address of `address`: asking the link, or the neighbour cache
    // first. AddressResolutionFailed when nobody answers.
    std::string NeighborDiscovery(const std::string& address);
    std::string Resolve(const std::string& address);
    // The source address the port would use towards `destination`.
    std::string SelectSourceAddressFor(const std::string& destination);

    FlumenPort& GetFlumenPort();
    const FlumenPort& GetFlumenPort() const;
    FlumenServer* ServerGet();

    // The port's ping, made on the first call; the same object afterwards.
    ICMPv6Protocol* ProtocolIcmpGet();
    // The port's MLD host, made ("MLD.Create") on the first call.
    MLDProtocol* ProtocolMldGet();

    // Splits an optional "/<one to three digits>" from an address of hex
    // digits and colons: the address, with the prefix length in
    // `prefixLength` (64 when the text has no such suffix).
    static std::string GetIPv6AddressWithoutNetmask(const std::string& text, int& prefixLength);
    // An IPv6 address in any notation; never throws.
    static bool IsValidLayer3Address(const std::string& address);

    // The port's DHCPv6 client: "DHCPv6.Create" with the port's id on the
    // first call (a failure keeps nothing, so the next call tries again); the
    // same object afterwards.
    DHCPv6Protocol* ProtocolDhcpGet();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
