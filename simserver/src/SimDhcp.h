// The stand-in's DHCP: the service it plays on each test interface, and the
// DHCPv4 and DHCPv6 clients of ports with their exchanges on the server clock.
//
// An exchange has two stages: the first message (Discover, Solicit) until an
// answer (Offer, Advertise), then the second (Request) until the final answer
// (Ack, Reply). Each answer arrives kLinkDelay after its message. A stage
// that gets no answer resends its message by its retransmission settings and
// gives up after its last resend has timed out. Counts and times follow from
// the exchange's start and the clock in closed form; the exchange's end is an
// alarm on the clock.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "flumen/rpc/CommandCompletion.h"
#include "flumen/communication/DHCPTypes.h"
#include "SimPort.h"

namespace Flumen::Sim {

enum class DhcpServiceMode { On, Off, OffersOnly };

// "on", "off" or "offers" (answers the first message, never the second);
// nothing for another text.
std::optional<DhcpServiceMode> ParseDhcpServiceMode(const std::string& text);

// The mode of the service on each test interface: on unless set.
class SimDhcpService {
public:
    DhcpServiceMode modeOf(const Corvane::RPC::RemoteId& interfaceId) const;
    void set(const Corvane::RPC::RemoteId& interfaceId, DhcpServiceMode mode);

private:
    std::map<Corvane::RPC::RemoteId, DhcpServiceMode> modes_;
};

// The resends of one message kind: send k (from 0) leaves at offset(k) after
// the stage began; the stage gives up at offset(retries + 1), or after
// maxDuration when that is set and earlier. With doubling, each time-out is
// twice the one before, up to maxTimeout (when set); else all equal initial.
struct SimRetransmission {
    std::int64_t initial = 1;
    std::int64_t maxTimeout = 0;
    std::int32_t retries = 0;
    std::int64_t maxDuration = 0;
    bool doubling = false;

    std::int64_t offset(std::int64_t k) const;
    std::int64_t giveUp() const;
    // Sends made by `elapsed` (0 for a negative one).
    std::int64_t sendsBy(std::int64_t elapsed) const;
};

// What a client did: message counts and the times of the last messages of
// each kind (0 when none).
struct SimDhcpCounts {
    std::int64_t tx = 0;
    std::int64_t rx = 0;
    std::int64_t firstSent = 0;
    std::int64_t firstAnswered = 0;
    std::int64_t secondSent = 0;
    std::int64_t secondAnswered = 0;

    // Adds `later`'s counts; its times replace the ones it has.
    void add(const SimDhcpCounts& later);
};

struct SimDhcpExchange {
    static constexpr std::int64_t kLinkDelay = 1000000;  // 1 ms

    std::int64_t start = 0;
    DhcpServiceMode mode = DhcpServiceMode::On;
    SimRetransmission first;
    SimRetransmission second;

    std::int64_t end() const;
    // What the exchange did by `now` (its end at the latest).
    SimDhcpCounts countsAt(std::int64_t now) const;
};

// The part both clients share: the exchanges and their counts.
class SimDhcpClient : public SimOwnedObject {
public:
    using SimOwnedObject::SimOwnedObject;

    bool releaseEnabled = true;
    Corvane::Communication::DHCPv4::RetransmissionPolicy policy =
        Corvane::Communication::DHCPv4::RetransmissionPolicy::FixedTiming;
    bool bound = false;

    // Starts an exchange at `now`; one still running is superseded (its
    // counts so far are kept) and its request is answered with DHCPFailed.
    // Returns the new exchange's number.
    std::int64_t begin(const SimDhcpExchange& exchange, Corvane::RPC::CommandCompletion done);
    // The request of the running exchange `number` when it is still running.
    std::optional<Corvane::RPC::CommandCompletion> finish(std::int64_t number);
    // Everything so far: the ended exchanges, the running one and releases.
    SimDhcpCounts countsAt(std::int64_t now) const;
    // A release message.
    void countRelease(std::int64_t now);

private:
    SimDhcpCounts past_;
    std::optional<SimDhcpExchange> current_;
    std::optional<Corvane::RPC::CommandCompletion> waiting_;
    std::int64_t number_ = 0;
};

struct SimDhcpV4Client : SimDhcpClient {
    using SimDhcpClient::SimDhcpClient;
    bool broadcast = true;
    std::int64_t discoverTimeout = 4000000000;
    std::int32_t discoverRetries = 3;
    std::int64_t requestTimeout = 4000000000;
    std::int32_t requestRetries = 5;
    // The lease, once bound.
    std::string address;
    std::string serverAddress;
    std::int64_t leaseTime = 0;
    std::int32_t transactionId = 0;
    std::map<std::int64_t, std::string> options;
};

struct SimDhcpV6Client : SimDhcpClient {
    SimDhcpV6Client(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId owner);
#define FLUMEN_SIM_DHCPV6_TIMING(Message, Parameter, Type) Type Message##Parameter{};
    FLUMEN_DHCPV6_TIMINGS(FLUMEN_SIM_DHCPV6_TIMING)
#undef FLUMEN_SIM_DHCPV6_TIMING
    // The address obtained, full form; empty when none.
    std::string address;
};

// The session information of a client (its owner).
struct SimDhcpSessionInfo : SimOwnedObject {
    using SimOwnedObject::SimOwnedObject;
};

}  // namespace Flumen::Sim
