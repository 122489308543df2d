/*
 * Keeps the tunnel's calls that are still unread in order in a deque, each with its bytes and
 * whether it is a receive, plus running totals of both. Calls are numbered through sending,
 * receiving, probing or asking. An answer to any call retires every entry up to it in read.
 * Parties queue once per kind through their flags, and serve hands out turns while the totals are
 * under their limits.
 */
#include "flumen/api/TunnelFlow.h"

#include <algorithm>
#include <utility>

namespace API::Detail {

namespace {

// Pops the first party of `queue` that still lives; null when none.
std::shared_ptr<TunnelFlow::Party> Next(std::deque<std::weak_ptr<TunnelFlow::Party>>& queue) {
    // Expired parties are dropped on the way, so a destroyed connection never gets a turn and
    // never blocks the queue.
    while (!queue.empty()) {
        std::shared_ptr<TunnelFlow::Party> party = queue.front().lock();
        queue.pop_front();
        if (party) return party;
    }
    return nullptr;
}

}  // namespace

TunnelFlow::TunnelFlow(std::size_t sendBytes, std::size_t receives, Clock::duration quiet)
    : sendLimit_(sendBytes), receiveLimit_(receives), quiet_(quiet) {}

TunnelFlow::Call TunnelFlow::sending(std::size_t bytes) { return add(bytes, false); }

TunnelFlow::Call TunnelFlow::receiving() { return add(0, true); }

// probing and asking take a number but add nothing to onItsWay_, as they carry no bytes and no
// receive; probe_ remembers the probe so that read can tell when it was answered or overtaken.
TunnelFlow::Call TunnelFlow::probing() { return probe_ = ++last_; }

TunnelFlow::Call TunnelFlow::asking() { return ++last_; }

TunnelFlow::Call TunnelFlow::add(std::size_t bytes, bool receive) {
    onItsWay_.push_back({++last_, bytes, receive});
    sendBytes_ += bytes;
    if (receive) ++receives_;
    return last_;
}

void TunnelFlow::answered(Call call, Clock::time_point now) {
    read(call);
    since_ = now;
}

void TunnelFlow::read(Call call) {
    // Example: sends 1 and 2 and probe 3 are on their way; an answer to 3 sets readUpTo_ to 3,
    // clears probe_ and retires sends 1 and 2. A late answer to 2 then changes nothing, because of
    // the max.
    readUpTo_ = std::max(readUpTo_, call);
    if (probe_ != 0 && probe_ <= readUpTo_) probe_ = 0;
    while (!onItsWay_.empty() && onItsWay_.front().call <= readUpTo_) {
        sendBytes_ -= onItsWay_.front().bytes;
        if (onItsWay_.front().receive) --receives_;
        onItsWay_.pop_front();
    }
}

void TunnelFlow::waitToRead(const std::shared_ptr<Party>& party) {
    // exchange sets the flag and returns its old value, so a party already queued is not pushed
    // twice.
    if (std::exchange(party->waitsToRead_, true)) return;
    readers_.push_back(party);
}

void TunnelFlow::waitToReceive(const std::shared_ptr<Party>& party) {
    if (std::exchange(party->waitsToReceive_, true)) return;
    receivers_.push_back(party);
}

bool TunnelFlow::readsWait() const { return !readers_.empty() && sendBytes_ >= sendLimit_; }

bool TunnelFlow::receivesWait() const { return !receivers_.empty() && receives_ >= receiveLimit_; }

void TunnelFlow::serve(Clock::time_point now) {
    // A turn that asks for another lands here again: the loop below serves it.
    if (serving_) return;
    serving_ = true;
    // The quiet period counts from when turns began to wait.
    if (!readsWait() && !receivesWait()) since_ = now;
    // A party served may call sending and raise sendBytes_, which can end the loop; one that calls
    // waitToRead again goes to the back of readers_, because its flag was cleared first, and is
    // served later in this same loop.
    while (sendBytes_ < sendLimit_) {
        std::shared_ptr<Party> party = Next(readers_);
        if (!party) break;
        party->waitsToRead_ = false;
        party->readTurn();
    }
    while (receives_ < receiveLimit_) {
        std::shared_ptr<Party> party = Next(receivers_);
        if (!party) break;
        party->waitsToReceive_ = false;
        party->receiveTurn();
    }
    serving_ = false;
}

bool TunnelFlow::probeDue(Clock::time_point now) const {
    const std::optional<Clock::time_point> at = probeDueAt();
    return at && now >= *at;
}

std::optional<TunnelFlow::Clock::time_point> TunnelFlow::probeDueAt() const {
    // No probe while one is on its way or while nothing waits; otherwise one is due quiet_ after
    // since_.
    if (probe_ != 0 || (!readsWait() && !receivesWait())) return std::nullopt;
    return since_ + quiet_;
}

}  // namespace API::Detail
