// The IPv4 layer 3 of a port: the proxy of the server's IPv4 stack on the
// port. It gives the port its address, netmask and gateway, resolves IPv4
// addresses to MAC addresses (waiting, or in the background and collected
// later) and makes the port announce itself by gratuitous ARP.
//
// Made only by the port (Layer3IPv4Set), which owns it as its one layer 3.
// Nothing of the configuration is cached: every getter asks the server. There
// is no command that removes the stack; it goes with the port.
#pragma once

#include <memory>
#include <string>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/Layer3Configuration.h"
#include "flumen/api/Proxy.h"

namespace API {

class DHCPv4Protocol;
class FlumenPort;
class FlumenServer;
class ICMPProtocol;
class IGMPProtocol;

class IPv4Configuration : public Layer3Configuration,
                          public Corvane::RPC::ClientObject<IPv4Configuration>,
                          public proxy::Proxiable<IPv4Configuration> {
public:
    // Sends "IPv4.AddIPv4Protocol" with the port's id; its failure passes out.
    explicit IPv4Configuration(FlumenPort& port);
    ~IPv4Configuration() override;

    // Registers "IP", "Gateway" and "Netmask", each asked of the server when read.
    bool Initialize() override;
    // Drops the resolutions still parked, without waiting for them.
    bool Finalize() override;

    // A dotted address, or one with a prefix length ("10.1.1.2/24") that sets
    // the netmask too (after the address, and only when the server took it).
    // BadIPAddress, with nothing sent, for any other text.
    void IpSet(const std::string& address);
    std::string IpGet() const;
    // BadIPAddress, with nothing sent, for a text that is no dotted address.
    void GatewaySet(const std::string& gateway);
    std::string GatewayGet() const;
    // Sent as given: the server judges the mask.
    void NetmaskSet(const std::string& netmask);
    std::string NetmaskGet() const;

    // The MAC address of `address`: the server sends an ARP request
    // (ProtocolArp) or answers from its ARP cache first (Resolve). The Async
    // forms send the request and return at once; the waiting form for the same
    // text collects the answer (and its error). One request per text and form
    // is in flight; texts are compared as given. BadIPAddress for a text that
    // is no dotted address, before anything is sent.
    std::string ProtocolArp(const std::string& address);
    void ProtocolArpAsync(const std::string& address);
    std::string Resolve(const std::string& address);
    void ResolveAsync(const std::string& address);

    void ProtocolGratuitousArpRequest();
    void ProtocolGratuitousArpReply();

    FlumenPort& GetFlumenPort();
    const FlumenPort& GetFlumenPort() const;
    FlumenServer* ServerGet();

    // The port's ping, made on the first call; the same object afterwards.
    ICMPProtocol* ProtocolIcmpGet();
    // The port's IGMP host, made ("IGMP.Create") on the first call.
    IGMPProtocol* ProtocolIgmpGet();

    // A dotted IPv4 address (four numbers 0 to 255).
    static bool IsValidLayer3Address(const std::string& address);

    // The port's DHCPv4 client: "DHCPv4.Create" with the port's id on the
    // first call (a failure keeps nothing, so the next call tries again); the
    // same object afterwards.
    DHCPv4Protocol* ProtocolDhcpGet();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
