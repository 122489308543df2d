#include "SimDhcp.h"

#include <limits>
#include <utility>

#include "flumen/communication/ServerErrors.h"

namespace Flumen::Sim {

namespace {

// Every overflowing sum or product saturates to this value, so a stage that would never end
// reports an end that is never reached.
constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max();

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    return __builtin_add_overflow(a, b, &sum) ? kForever : sum;
}

std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t b) {
    std::int64_t product;
    return __builtin_mul_overflow(a, b, &product) ? kForever : product;
}

}  // namespace

std::optional<DhcpServiceMode> ParseDhcpServiceMode(const std::string& text) {
    if (text == "on") return DhcpServiceMode::On;
    if (text == "off") return DhcpServiceMode::Off;
    if (text == "offers") return DhcpServiceMode::OffersOnly;
    return std::nullopt;
}

DhcpServiceMode SimDhcpService::modeOf(const Corvane::RPC::RemoteId& interfaceId) const {
    auto it = modes_.find(interfaceId);
    // An interface never set reports On.
    return it == modes_.end() ? DhcpServiceMode::On : it->second;
}

void SimDhcpService::set(const Corvane::RPC::RemoteId& interfaceId, DhcpServiceMode mode) {
    modes_[interfaceId] = mode;
}

// Sums the first k time-outs. With initial 4 and doubling, offset(3) is 4 + 8 + 16 = 28. With
// maxTimeout 10 the third time-out is capped, giving 4 + 8 + 10 = 22. Without doubling, offset(3)
// is 4 * 3 = 12 in one step.
std::int64_t SimRetransmission::offset(std::int64_t k) const {
    std::int64_t total = 0;
    std::int64_t timeout = initial;
    for (std::int64_t j = 0; j < k; ++j) {
        const bool capped = maxTimeout > 0 && timeout >= maxTimeout;
        if (!doubling || capped) {
            // Every further time-out is the same: the rest in one step.
            if (capped) timeout = maxTimeout;
            return SaturatingAdd(total, SaturatingMultiply(timeout, k - j));
        }
        total = SaturatingAdd(total, timeout);
        // Once saturated, further doubling cannot change the result.
        if (total == kForever) return kForever;
        timeout = SaturatingMultiply(timeout, 2);
    }
    return total;
}

std::int64_t SimRetransmission::giveUp() const {
    // The stage gives up when the last resend, number retries, times out. A set maxDuration
    // earlier than that cuts it short.
    const std::int64_t last = offset(std::int64_t{retries} + 1);
    return maxDuration > 0 && maxDuration < last ? maxDuration : last;
}

std::int64_t SimRetransmission::sendsBy(std::int64_t elapsed) const {
    if (elapsed < 0) return 0;
    const std::int64_t limit = giveUp();
    // The sends are those k in [0, retries] with offset(k) <= elapsed and
    // before the stage gives up; offsets grow with k.
    std::int64_t low = 0, high = std::int64_t{retries} + 1;
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        const std::int64_t at = offset(middle);
        // The test is monotone in middle, so low ends at the first failing k. With initial 4, no
        // doubling, retries 3 and elapsed 9, the offsets are 0, 4, 8, 12 and the limit is 16,
        // giving 3 sends. The middle == 0 case counts the first send even when the limit is 0. A
        // send at the limit itself is not counted.
        if (at <= elapsed && (at < limit || middle == 0)) low = middle + 1;
        else high = middle;
    }
    return low;
}

void SimDhcpCounts::add(const SimDhcpCounts& later) {
    tx += later.tx;
    rx += later.rx;
    // A zero time means the later counts have no such message, so the earlier time is kept.
    for (auto [mine, theirs] : {std::pair{&firstSent, later.firstSent}, std::pair{&firstAnswered, later.firstAnswered},
                                std::pair{&secondSent, later.secondSent},
                                std::pair{&secondAnswered, later.secondAnswered}})
        if (theirs != 0) *mine = theirs;
}

std::int64_t SimDhcpExchange::end() const {
    switch (mode) {
        // Each of the two messages is answered after one link delay.
        case DhcpServiceMode::On: return SaturatingAdd(start, 2 * kLinkDelay);
        case DhcpServiceMode::Off: return SaturatingAdd(start, first.giveUp());
        case DhcpServiceMode::OffersOnly: return SaturatingAdd(SaturatingAdd(start, kLinkDelay), second.giveUp());
    }
    // Reached only for a value outside the three modes.
    return start;
}

SimDhcpCounts SimDhcpExchange::countsAt(std::int64_t now) const {
    SimDhcpCounts counts;
    if (now < start) return counts;
    const std::int64_t elapsed = std::min(now, end()) - start;
    // Without a service only first messages go out. sendsBy is at least 1 for elapsed >= 0, so tx
    // - 1 is a valid send number, and firstSent is the time of the latest send.
    if (mode == DhcpServiceMode::Off) {
        counts.tx = first.sendsBy(elapsed);
        counts.firstSent = start + first.offset(counts.tx - 1);
        return counts;
    }
    counts.tx = 1;
    counts.firstSent = start;
    if (elapsed < kLinkDelay) return counts;
    counts.rx = 1;
    counts.firstAnswered = start + kLinkDelay;
    // The second message leaves the moment the first answer arrives.
    if (mode == DhcpServiceMode::On) {
        counts.tx = 2;
        counts.secondSent = start + kLinkDelay;
        if (elapsed >= 2 * kLinkDelay) {
            counts.rx = 2;
            counts.secondAnswered = start + 2 * kLinkDelay;
        }
        return counts;
    }
    // The second stage starts when the offer arrives, so its elapsed time is measured from start +
    // kLinkDelay.
    const std::int64_t requests = second.sendsBy(elapsed - kLinkDelay);
    counts.tx += requests;
    counts.secondSent = start + kLinkDelay + second.offset(requests - 1);
    return counts;
}

std::int64_t SimDhcpClient::begin(const SimDhcpExchange& exchange, Corvane::RPC::CommandCompletion done) {
    if (current_) {
        // The superseded exchange's counts up to the new start are folded into past_.
        past_.add(current_->countsAt(exchange.start));
        if (waiting_) waiting_->fail(std::make_exception_ptr(
                          Corvane::Communication::DHCPFailed("The exchange was superseded by a new one")));
    }
    current_ = exchange;
    waiting_ = std::move(done);
    bound = false;
    // Clearing bound and bumping the number make any pending finish of the old exchange a no-op.
    return ++number_;
}

std::optional<Corvane::RPC::CommandCompletion> SimDhcpClient::finish(std::int64_t number) {
    // A stale number, or a second finish for the same exchange, returns nothing.
    if (number != number_ || !waiting_) return std::nullopt;
    std::optional<Corvane::RPC::CommandCompletion> done = std::move(waiting_);
    // Moving out of an optional leaves it engaged, so the reset keeps a later finish from
    // returning a moved-from completion.
    waiting_.reset();
    return done;
}

SimDhcpCounts SimDhcpClient::countsAt(std::int64_t now) const {
    SimDhcpCounts counts = past_;
    if (current_) counts.add(current_->countsAt(now));
    return counts;
}

// A release adds one sent message to past_ only; `now` plays no part.
void SimDhcpClient::countRelease(std::int64_t /*now*/) { ++past_.tx; }

SimDhcpV6Client::SimDhcpV6Client(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id,
                                 Corvane::RPC::RemoteId owner)
    : SimDhcpClient(server, std::move(id), std::move(owner)) {
    // The timing fields are in nanoseconds.
    constexpr std::int64_t kSecond = 1000000000;
    policy = Corvane::Communication::DHCPv4::RetransmissionPolicy::RfcSuggested;
    // The client's defaults of the DHCPv6 standard, with a few resends where
    // it would resend without end.
    SolicitInitialTimeout = kSecond;
    SolicitMaxTimeout = 3600 * kSecond;
    SolicitMaxRetries = 4;
    RequestInitialTimeout = kSecond;
    RequestMaxTimeout = 30 * kSecond;
    RequestMaxRetries = 10;
    ConfirmInitialTimeout = kSecond;
    ConfirmMaxTimeout = 4 * kSecond;
    ConfirmMaxDuration = 10 * kSecond;
    RenewInitialTimeout = 10 * kSecond;
    RenewMaxTimeout = 600 * kSecond;
    InformInitialTimeout = kSecond;
    InformMaxTimeout = 3600 * kSecond;
}

}  // namespace Flumen::Sim
