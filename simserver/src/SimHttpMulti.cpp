#include "SimHttpMulti.h"

#include <algorithm>
#include <limits>

#include "Corvane/Communication/ServerErrors.h"
#include "SimLayer3.h"
#include "SimServer.h"

namespace Flumen::Sim {

namespace {

using Id = Corvane::Communication::HTTP::MultiClient::CounterId;

constexpr std::int64_t kSecond = 1000000000;
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kSegmentPayload = 1460;
constexpr std::int64_t kSegmentHeader = 40;

// value * numerator / denominator without overflow, saturated.
std::int64_t Scale(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    const __int128 result = static_cast<__int128>(value) * numerator / denominator;
    return result > kNever ? kNever : static_cast<std::int64_t>(result);
}

// The same, rounded up.
std::int64_t ScaleUp(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    const __int128 result = (static_cast<__int128>(value) * numerator + denominator - 1) / denominator;
    return result > kNever ? kNever : static_cast<std::int64_t>(result);
}

std::int64_t SaturatedAdd(std::int64_t a, std::int64_t b) { return a > kNever - b ? kNever : a + b; }
std::int64_t SaturatedMul(std::int64_t a, std::int64_t b) { return Scale(a, b, 1); }

// The started multi-session server on the port with that address and TCP port.
SimHttpMultiServer* MultiServerAt(const ObjectRegistry& objects, const std::string& address, std::int32_t tcpPort) {
    for (SimIPv4Stack* stack : objects.all<SimIPv4Stack>()) {
        if (stack->ip != address) continue;
        for (SimHttpMultiServer* server : objects.all<SimHttpMultiServer>())
            if (server->port == stack->owner && server->started && server->tcpPort == tcpPort) return server;
    }
    return nullptr;
}

std::int64_t Segments(std::int64_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kSegmentPayload + 1; }

}  // namespace

const std::optional<Corvane::RPC::RemoteId> SimHttpMultiClient::kNoServer;

void SimHttpMultiClient::start(SimServer& sim, std::int64_t at) {
    if (remoteAddress.empty()) throw Corvane::Communication::IncompleteConfig("remote address not set");
    if (remotePort == 0) throw Corvane::Communication::IncompleteConfig("remote port not set");
    Flow flow;
    flow.begin = SaturatedAdd(at, std::max<std::int64_t>(initialTimeToWait, 0));
    flow.slots = std::max<std::int64_t>(maximumConcurrentRequests, 1);
    flow.rate = sessionRateLimit > 0 ? sessionRateLimit : kDefaultRate;
    flow.connectionLimit = std::max<std::int64_t>(cumulativeConnectionLimit, 0);
    flow.totalSize = std::max<std::int64_t>(totalSize, 0);
    flow.upload = method == "PUT" || method == "POST";
    SimHttpMultiServer* target = MultiServerAt(sim.objects(), remoteAddress, remotePort);
    flow.refused = target == nullptr;
    if (target) flow.server = target->getRemoteId();
    if (flow.refused) {
        flow.cycle = kConnectTime;
        flow.sessionBytes = 0;
    } else {
        if (sessionSize > 0) flow.sessionBytes = sessionSize;
        else if (sessionDuration > 0) flow.sessionBytes = std::max<std::int64_t>(Scale(sessionDuration, flow.rate, kSecond), 1);
        if (flow.sessionBytes > 0)
            flow.cycle = SaturatedAdd(kConnectTime, ScaleUp(flow.sessionBytes, kSecond, flow.rate));
    }
    flow.end = finishTime(flow, totalDuration);
    startTime_ = at;
    flow_ = flow;
}

void SimHttpMultiClient::stop(std::int64_t at) {
    if (flow_ && !flow_->stopTime && at < flow_->end) flow_->stopTime = std::max(at, *startTime_);
}

SimHttpMultiClient::Status SimHttpMultiClient::status(std::int64_t now) const {
    if (!flow_) return Status::Configuration;
    if (flow_->stopTime && now >= *flow_->stopTime) return Status::Stopped;
    if (now < flow_->begin) return Status::Scheduled;
    return now >= flow_->end ? Status::Finished : Status::Running;
}

SimHttpMultiTotals SimHttpMultiClient::run(const Flow& flow, std::int64_t elapsed) const {
    SimHttpMultiTotals totals;
    if (elapsed < 0) return totals;
    // A request that never ends: one connection per slot, moving data from its connect on.
    if (flow.sessionBytes < 0) {
        const std::int64_t slots = flow.connectionLimit > 0 ? std::min(flow.slots, flow.connectionLimit) : flow.slots;
        totals.attempted = slots;
        totals.active = slots;
        if (elapsed >= kConnectTime) {
            totals.established = slots;
            const std::int64_t perSlot = Scale(elapsed - kConnectTime, flow.rate, kSecond);
            totals.payload = SaturatedMul(perSlot, slots);
        }
        return totals;
    }
    const std::int64_t cycles = elapsed / flow.cycle;
    const std::int64_t into = elapsed % flow.cycle;
    // Slots in two groups by how many requests the connection limit leaves them.
    struct Group {
        std::int64_t slots;
        std::int64_t cap;
    };
    Group groups[2] = {{flow.slots, kNever}, {0, kNever}};
    if (flow.connectionLimit > 0) {
        groups[0] = {flow.connectionLimit % flow.slots, flow.connectionLimit / flow.slots + 1};
        groups[1] = {flow.slots - flow.connectionLimit % flow.slots, flow.connectionLimit / flow.slots};
    }
    for (const Group& group : groups) {
        if (group.slots == 0 || group.cap == 0) continue;
        const std::int64_t done = std::min(cycles, group.cap);
        const bool running = cycles < group.cap;
        const bool connected = running && into >= kConnectTime;
        const std::int64_t partial =
            connected && !flow.refused ? std::min(flow.sessionBytes, Scale(into - kConnectTime, flow.rate, kSecond)) : 0;
        const std::int64_t attempts = done + (running ? 1 : 0);
        totals.attempted = SaturatedAdd(totals.attempted, SaturatedMul(attempts, group.slots));
        if (flow.refused) {
            totals.refused = SaturatedAdd(totals.refused, SaturatedMul(done, group.slots));
        } else {
            totals.established = SaturatedAdd(totals.established, SaturatedMul(done + (connected ? 1 : 0), group.slots));
            totals.finished = SaturatedAdd(totals.finished, SaturatedMul(done, group.slots));
            const std::int64_t perSlot = SaturatedAdd(SaturatedMul(done, flow.sessionBytes), partial);
            totals.payload = SaturatedAdd(totals.payload, SaturatedMul(perSlot, group.slots));
        }
        totals.active += running ? group.slots : 0;
    }
    return totals;
}

std::int64_t SimHttpMultiClient::finishTime(const Flow& flow, std::int64_t duration) const {
    std::int64_t end = duration > 0 ? SaturatedAdd(flow.begin, duration) : kNever;
    if (flow.connectionLimit > 0 && flow.sessionBytes >= 0) {
        const std::int64_t mostPerSlot = (flow.connectionLimit + flow.slots - 1) / flow.slots;
        end = std::min(end, SaturatedAdd(flow.begin, SaturatedMul(mostPerSlot, flow.cycle)));
    }
    if (flow.totalSize > 0 && !flow.refused) {
        // The first time the payload reaches the total: it only grows with time.
        std::int64_t low = 0;
        std::int64_t high = kConnectTime;
        while (run(flow, high).payload < flow.totalSize && high < end - flow.begin && high < kNever / 4) high *= 2;
        if (run(flow, high).payload >= flow.totalSize) {
            while (low < high) {
                const std::int64_t middle = low + (high - low) / 2;
                if (run(flow, middle).payload >= flow.totalSize) high = middle;
                else low = middle + 1;
            }
            end = std::min(end, SaturatedAdd(flow.begin, high));
        }
    }
    return end;
}

SimHttpMultiTotals SimHttpMultiClient::totals(std::int64_t at) const {
    if (!flow_) return {};
    const Flow& flow = *flow_;
    const bool stopped = flow.stopTime && at >= *flow.stopTime;
    const std::int64_t until = std::min({at, flow.end, flow.stopTime.value_or(kNever)});
    SimHttpMultiTotals totals = run(flow, until - flow.begin);
    totals.upload = flow.upload;
    if (flow.totalSize > 0) totals.payload = std::min(totals.payload, flow.totalSize);
    if (until >= flow.end) {
        // Cut short at the end of the flow: the connected requests count as
        // finished, and the attempts still connecting were never made.
        const std::int64_t connected = flow.refused ? 0 : totals.established - totals.finished;
        totals.finished += connected;
        totals.attempted -= totals.active - connected;
        totals.active = 0;
    } else if (stopped) {
        // The connected requests are aborted.
        totals.aborted = flow.refused ? 0 : totals.established - totals.finished;
        totals.active = 0;
    }
    if (totals.payload > 0 || totals.established > 0) {
        totals.firstTransfer = flow.begin + kConnectTime;
        totals.lastTransfer = until;
    }
    return totals;
}

void SimHttpMultiAdd(SimHttpMultiTotals& sum, SimHttpMultiBytes& sumBytes, const SimHttpMultiTotals& more) {
    const std::int64_t headers = more.established * SimHttpMultiClient::kHeaderBytes;
    sumBytes.sent += headers + (more.upload ? more.payload : 0);
    sumBytes.received += headers + (more.upload ? 0 : more.payload);
    sum.payload += more.payload;
    sum.attempted += more.attempted;
    sum.established += more.established;
    sum.refused += more.refused;
    sum.finished += more.finished;
    sum.aborted += more.aborted;
    sum.active += more.active;
    if (more.firstTransfer && (!sum.firstTransfer || more.firstTransfer < sum.firstTransfer))
        sum.firstTransfer = more.firstTransfer;
    sum.lastTransfer = std::max(sum.lastTransfer, more.lastTransfer);
}

Corvane::Communication::HTTP::MultiClient::CounterMap SimHttpMultiCounters(const SimHttpMultiTotals& totals,
                                                                           const SimHttpMultiBytes& bytes,
                                                                           bool clientSide, std::int64_t at,
                                                                           std::int64_t interval, bool finished) {
    const std::int64_t sent = clientSide ? bytes.sent : bytes.received;
    const std::int64_t received = clientSide ? bytes.received : bytes.sent;
    const std::int64_t sentSegments = Segments(sent) + Segments(received) / 2;
    const std::int64_t receivedSegments = Segments(received) + Segments(sent) / 2;
    const std::int64_t span = totals.firstTransfer ? totals.lastTransfer - totals.firstTransfer : 0;
    const std::int64_t roundTrip = totals.established > 0 ? SimHttpMultiClient::kConnectTime : 0;

    Corvane::Communication::HTTP::MultiClient::CounterMap map;
    map[Id::Timestamp] = at;
    map[Id::SnapshotInterval] = interval;
    map[Id::Finished] = finished ? 1 : 0;
    map[Id::RxBytes] = received;
    map[Id::RxDuration] = received ? span : 0;
    map[Id::RxTimeFirst] = received ? totals.firstTransfer : 0;
    map[Id::RxTimeLast] = received ? totals.lastTransfer : 0;
    map[Id::TxBytes] = sent;
    map[Id::TxDuration] = sent ? span : 0;
    map[Id::TxTimeFirst] = sent ? totals.firstTransfer : 0;
    map[Id::TxTimeLast] = sent ? totals.lastTransfer : 0;
    map[Id::RxBytesTCP] = received + receivedSegments * kSegmentHeader;
    map[Id::RxSegmentsTCP] = receivedSegments;
    map[Id::RxDurationTCP] = receivedSegments ? span : 0;
    map[Id::RxTimeFirstTCP] = receivedSegments ? totals.firstTransfer : 0;
    map[Id::RxTimeLastTCP] = receivedSegments ? totals.lastTransfer : 0;
    map[Id::TxBytesTCP] = sent + sentSegments * kSegmentHeader;
    map[Id::TxSegmentsTCP] = sentSegments;
    map[Id::TxDurationTCP] = sentSegments ? span : 0;
    map[Id::TxTimeFirstTCP] = sentSegments ? totals.firstTransfer : 0;
    map[Id::TxTimeLastTCP] = sentSegments ? totals.lastTransfer : 0;
    map[Id::AverageRoundTripTime] = roundTrip;
    map[Id::MinimumRoundTripTime] = roundTrip;
    map[Id::MaximumRoundTripTime] = roundTrip;
    map[Id::Retransmissions] = 0;
    map[Id::ConnectionAttemptsStarted] = clientSide ? totals.attempted : totals.established;
    map[Id::ConnectionAttemptsSucceeded] = totals.established;
    map[Id::ConnectionAttemptsAborted] = 0;
    map[Id::ConnectionAttemptsRefused] = clientSide ? totals.refused : 0;
    map[Id::SessionsActive] = totals.active;
    map[Id::SessionsFinished] = totals.finished;
    map[Id::SessionsAborted] = totals.aborted;
    map[Id::SessionsResetByPeer] = 0;
    for (std::int32_t state = 600; state <= 610; ++state) map[static_cast<Id>(state)] = 0;
    map[Id::State_Established] = totals.established > 0 ? totals.active : 0;
    map[Id::State_SynSent] = totals.established > 0 ? 0 : totals.active;
    map[Id::ConnectionTableSize] = totals.active;
    return map;
}

}  // namespace Flumen::Sim
