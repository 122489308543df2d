// The DHCPv6 client that a test server runs for a port's IPv6 layer 3: made
// by the configuration's ProtocolDhcpGet, which owns it.
//
// Nothing is cached: every getter and setter is one command. The one state
// kept here is a background exchange (PerformAsync), collected by the next
// Perform. There is no command that removes the client; it ends with the port.
#pragma once

#include <cstdint>
#include <memory>

#include "flumen/rpc/ClientObject.h"
#include "flumen/communication/DHCPTypes.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/RetransmissionConversions.h"

namespace API {

class DHCPv6SessionInfo;
class IPv6Configuration;

class DHCPv6Protocol : public AbstractObject,
                       public Corvane::RPC::ClientObject<DHCPv6Protocol>,
                       public proxy::Proxiable<DHCPv6Protocol> {
public:
    // `id` is the answer of "DHCPv6.Create"; sends nothing.
    DHCPv6Protocol(IPv6Configuration& configuration, const Corvane::RPC::RemoteId& id);
    ~DHCPv6Protocol() override;

    // Registers "RetransmissionPolicy" and the twenty timing values as
    // attributes, each asked of the server when read.
    bool Initialize() override;
    // Releases the session information and drops a background exchange
    // without waiting for it; sends nothing.
    bool Finalize() override;

    // Collects the background exchange when there is one (its outcome is
    // raised, no new request is sent); else runs the exchange and waits for
    // its end. DHCPFailed when no server answered.
    void Perform();
    // Starts an exchange and returns at once. One already in the background
    // is dropped: its outcome is never reported.
    void PerformAsync();
    void Release();

    void ReleaseEnable(bool enable);
    bool ReleaseIsEnabled() const;

    // FixedTiming when the server answers 120, RfcSuggested for 110, Unknown for anything else.
    RetransmissionPolicy RetransmissionPolicyGet() const;
    // Only RfcSuggested and FixedTiming are sent; any other value is refused
    // (InvalidArgumentException) before anything is sent.
    void RetransmissionPolicySet(RetransmissionPolicy policy);

    // <Member>Get and <Member>Set of each timing value: nanoseconds, or a
    // count of resends for the MaxRetries members; passed on unchecked.
#define FLUMEN_DHCPV6_TIMING_METHODS(Message, Parameter, Type) \
    Type Message##Parameter##Get() const;                        \
    void Message##Parameter##Set(Type value);
    FLUMEN_DHCPV6_TIMINGS(FLUMEN_DHCPV6_TIMING_METHODS)
#undef FLUMEN_DHCPV6_TIMING_METHODS

    // Made (and fetched once) on the first call; the same object afterwards.
    // A failed first call keeps nothing, and the next call tries again.
    DHCPv6SessionInfo* DHCPv6SessionInfoGet();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
