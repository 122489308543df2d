// One start of a multi-session HTTP client (SimHttpMulti.h): its request
// slots run in step, each a series of requests of a 1 ms connect and a
// transfer, at a per-request rate that may change over time (the sharing of
// the ports' links, SimHttpMultiLinks.h, sets it). Requests end after their
// size, after their duration, or never; without a server every attempt is
// refused after its connect.
//
// All in closed form on the server's clock: the flow keeps what its slots had
// done at each change of rate, so a look at any time costs a search among the
// changes, never a loop per request or per cycle. A rate change applies from
// its time on; what the flow did before stays as it was. Used on the server's
// I/O thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "flumen/rpc/RemoteId.h"

namespace Flumen::Sim {

// What a flow (or all flows into a server) did up to some time.
struct SimHttpMultiTotals {
    std::int64_t payload = 0;          // bytes of the requests' bodies
    bool upload = false;               // whether the payload went to the server
    std::int64_t attempted = 0;        // connection attempts made
    std::int64_t established = 0;      // of which connected
    std::int64_t refused = 0;          // of which refused
    std::int64_t abortedAttempts = 0;  // of which broken off while connecting
    std::int64_t finished = 0;         // requests that moved all they were to move
    std::int64_t aborted = 0;          // requests cut short by the flow's end or Stop
    std::int64_t active = 0;           // requests running
    std::int64_t firstTransfer = 0;    // time of the first byte, 0 when none
    std::int64_t lastTransfer = 0;     // time of the last byte, 0 when none
};

class SimHttpMultiFlow {
public:
    static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t kConnectTime = 1000000;  // 1 ms, also the round trip
    // A TCP segment: its payload and its TCP/IP headers.
    static constexpr std::int64_t kSegmentPayload = 1460;
    static constexpr std::int64_t kSegmentHeader = 40;

    // How a request ends: after `length` bytes, or after `length` ns of
    // transfer (kNever: it does not end by itself).
    enum class RequestEnd { AfterBytes, AfterTime };

    struct Settings {
        std::int64_t begin = 0;  // after the initial wait
        std::int64_t slots = 1;
        std::int64_t rateLimit = 0;  // bytes per second per request
        RequestEnd requestEnd = RequestEnd::AfterTime;
        std::int64_t requestLength = kNever;
        std::int64_t connectionLimit = 0;  // 0: none
        std::int64_t totalSize = 0;        // 0: none
        std::int64_t totalDuration = 0;    // 0: none
        bool upload = false;
        // The server reached, and the ports whose links carry the payload;
        // without a server every attempt is refused.
        std::optional<Corvane::RPC::RemoteId> server;
        Corvane::RPC::RemoteId clientPort;
        Corvane::RPC::RemoteId serverPort;
    };

    // Where the flow stands in the sharing of the links (SimHttpMultiLinks).
    struct LinkShare {
        bool joined = false;       // its begin is settled: from then on it has a share
        bool left = false;         // it has ended and given its share back
        std::size_t sharedBy = 0;  // how many flows shared the links at its last rate
    };

    explicit SimHttpMultiFlow(Settings settings);

    const Settings& settings() const { return settings_; }
    bool refused() const { return !settings_.server; }
    // The requests that run at once: the slots, at most the connection limit.
    std::int64_t concurrentRequests() const;

    // The per-request rate from `at` on (no earlier than the last change).
    void setRate(std::int64_t at, std::int64_t bytesPerSecond);
    // When it finishes unless stopped: at its total duration or size, or when
    // its connection limit is used up, as far as the rates known tell.
    std::int64_t end() const { return end_; }
    // When it ends or was stopped, whichever is first.
    std::int64_t finish() const { return stopTime ? std::min(*stopTime, end_) : end_; }

    // What the flow did up to `at`.
    SimHttpMultiTotals totals(std::int64_t at) const;

    // Set by Stop: the flow ends there unless it ended before.
    std::optional<std::int64_t> stopTime;
    LinkShare share;

private:
    // Where every slot stands at one time.
    struct Slot {
        std::int64_t requests = 0;  // completed
        bool connecting = true;
        std::int64_t elapsed = 0;   // ns into the current connect or transfer
        std::int64_t moved = 0;     // bytes of the current transfer
        std::int64_t payload = 0;   // bytes of all transfers so far
    };
    struct RateChange {
        std::int64_t at;
        std::int64_t rate;
        Slot slot;  // where every slot stood at `at`
    };
    // Slots that the connection limit leaves the same number of requests.
    struct Group {
        std::int64_t slots;
        std::int64_t requests;  // kNever: no limit
        std::int64_t done;      // when the last one ends: kNever if never
    };

    // The ns from `slot` to the end of its current transfer at `rate`.
    std::int64_t transferLeft(const Slot& slot, std::int64_t rate) const;
    // `slot` after `duration` ns at `rate`.
    void advance(Slot& slot, std::int64_t duration, std::int64_t rate) const;
    // The ns from `slot` until its `requests`-th request ends, at `rate`.
    std::int64_t untilRequests(const Slot& slot, std::int64_t rate, std::int64_t requests) const;
    // Where every slot stands at `at` (no limit applied).
    Slot slotAt(std::int64_t at) const;
    // When a slot has completed `requests` requests; kNever if never.
    std::int64_t requestsDoneAt(std::int64_t requests) const;
    // Payload of all slots up to `at`.
    std::int64_t payloadAt(std::int64_t at) const;
    void predictEnd();

    Settings settings_;
    std::vector<Group> groups_;
    std::vector<RateChange> rates_;
    std::int64_t end_ = kNever;
};

}  // namespace Flumen::Sim
