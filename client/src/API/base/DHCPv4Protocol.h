// The DHCPv4 client that a test server runs for a port's IPv4 layer 3: made
// by the configuration's ProtocolDhcpGet, which owns it.
//
// Nothing is cached: every getter and setter is one command. The one state
// kept here is a background start (PerformAsync), collected by the next
// Perform. There is no command that removes the client; it ends with the port.
#pragma once

#include <cstdint>
#include <memory>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/RetransmissionConversions.h"

namespace API {

class DHCPv4SessionInfo;
class IPv4Configuration;

class DHCPv4Protocol : public AbstractObject,
                       public Corvane::RPC::ClientObject<DHCPv4Protocol>,
                       public proxy::Proxiable<DHCPv4Protocol> {
public:
    // `id` is the answer of "DHCPv4.Create"; sends nothing.
    DHCPv4Protocol(IPv4Configuration& configuration, const Corvane::RPC::RemoteId& id);
    ~DHCPv4Protocol() override;

    // Registers the seven settings as attributes, each asked of the server when read.
    bool Initialize() override;
    // Releases the session information and drops a parked start without
    // waiting for it; sends nothing.
    bool Finalize() override;

    // Collects the parked start when there is one (its outcome is raised, no
    // new request is sent); else starts DHCP and waits for the exchange to end.
    // DHCPFailed when no offer or no acknowledgement came.
    void Perform();
    // Starts DHCP and returns at once; while a start is parked, does nothing.
    void PerformAsync();
    void Release();

    // FixedTiming when the server answers 120, RfcSuggested for 110, Unknown for anything else.
    RetransmissionPolicy RetransmissionPolicyGet() const;
    // Only RfcSuggested and FixedTiming are sent; any other value is refused
    // (InvalidArgumentException) before anything is sent.
    void RetransmissionPolicySet(RetransmissionPolicy policy);

    // The server's command list is asked first: a server without the flag's
    // commands refuses the setter (UnsupportedFeature) and reads as true.
    void BroadcastFlagEnable(bool enable);
    bool BroadcastFlagIsEnabled() const;

    void ReleaseEnable(bool enable);
    bool ReleaseIsEnabled() const;

    // Time-outs in nanoseconds, passed on unchecked.
    std::int64_t DiscoverInitialTimeoutGet() const;
    void DiscoverInitialTimeoutSet(std::int64_t nanoseconds);
    std::int32_t DiscoverMaxRetriesGet() const;
    void DiscoverMaxRetriesSet(std::int32_t retries);
    std::int64_t RequestInitialTimeoutGet() const;
    void RequestInitialTimeoutSet(std::int64_t nanoseconds);
    std::int32_t RequestMaxRetriesGet() const;
    void RequestMaxRetriesSet(std::int32_t retries);

    // Made (and fetched once) on the first call; the same object afterwards.
    // A failed first call keeps nothing, and the next call tries again.
    DHCPv4SessionInfo* DHCPv4SessionInfoGet();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
