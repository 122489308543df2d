/*
 * Models multi-session HTTP clients whose traffic is carried by a SimHttpMultiFlow built from the
 * client's settings. start checks the remote address and port, ends any earlier flow and finds the
 * started server by address and TCP port. It then fixes the begin time, slots, limits and
 * per-request end into Settings. SimHttpMultiAdd sums totals from several flows into totals and
 * header-plus-payload byte counts. SimHttpMultiCounters then turns those sums into a counter map
 * for the client or the server side.
 */
#include "SimHttpMulti.h"

#include <algorithm>

#include "flumen/communication/ServerErrors.h"
#include "SimHttpMultiLinks.h"
#include "SimLayer3.h"
#include "SimServer.h"

namespace Flumen::Sim {

namespace {

using Id = Corvane::Communication::HTTP::MultiClient::CounterId;

constexpr std::int64_t kNever = SimHttpMultiFlow::kNever;
constexpr std::int64_t kSegmentPayload = SimHttpMultiFlow::kSegmentPayload;
constexpr std::int64_t kSegmentHeader = SimHttpMultiFlow::kSegmentHeader;

// The started multi-session server on the port with that address and TCP port.
SimHttpMultiServer* MultiServerAt(const ObjectRegistry& objects, const std::string& address, std::int32_t tcpPort) {
    for (SimIPv4Stack* stack : objects.all<SimIPv4Stack>()) {
        if (stack->ip != address) continue;
        for (SimHttpMultiServer* server : objects.all<SimHttpMultiServer>())
            if (server->port == stack->owner && server->started && server->tcpPort == tcpPort) return server;
    }
    return nullptr;
}

// Rounds up to whole segments: 0 bytes is 0 segments, kSegmentPayload bytes is 1 segment, and one
// byte more is 2 segments.
std::int64_t Segments(std::int64_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kSegmentPayload + 1; }

}  // namespace

const std::optional<Corvane::RPC::RemoteId> SimHttpMultiClient::kNoServer;

void SimHttpMultiClient::start(SimServer& sim, std::int64_t at) {
    // These checks run before stop, so a refused start leaves any running flow and its start time
    // untouched.
    if (remoteAddress.empty()) throw Corvane::Communication::IncompleteConfig("remote address not set");
    if (remotePort == 0) throw Corvane::Communication::IncompleteConfig("remote port not set");
    stop(sim, at);

    using RequestEnd = SimHttpMultiFlow::RequestEnd;
    SimHttpMultiFlow::Settings settings;
    const std::int64_t wait = std::max<std::int64_t>(initialTimeToWait, 0);
    // Saturates at kNever so that a large `at` plus the wait cannot overflow. A negative wait
    // counts as 0.
    settings.begin = at > kNever - wait ? kNever : at + wait;
    settings.slots = std::max<std::int64_t>(maximumConcurrentRequests, 1);
    settings.rateLimit = sessionRateLimit > 0 ? sessionRateLimit : kDefaultRate;
    settings.connectionLimit = std::max<std::int64_t>(cumulativeConnectionLimit, 0);
    settings.totalSize = std::max<std::int64_t>(totalSize, 0);
    settings.totalDuration = std::max<std::int64_t>(totalDuration, 0);
    settings.upload = method == "PUT" || method == "POST";
    settings.clientPort = port;
    if (const SimHttpMultiServer* target = MultiServerAt(sim.objects(), remoteAddress, remotePort)) {
        settings.server = target->getRemoteId();
        settings.serverPort = target->port;
        // A positive session size ends each request after that many bytes. Otherwise a positive
        // duration is the request length, and the settings' default end kind is kept.
        if (sessionSize > 0) {
            settings.requestEnd = RequestEnd::AfterBytes;
            settings.requestLength = sessionSize;
        } else if (sessionDuration > 0) {
            settings.requestLength = sessionDuration;
        }
    } else {
        // Refused after the connect: nothing to move.
        settings.requestEnd = RequestEnd::AfterBytes;
        // settings.server stays unset here, and each request ends after 0 bytes.
        settings.requestLength = 0;
    }
    startTime_ = at;
    flow_.emplace(std::move(settings));
}

void SimHttpMultiClient::stop(SimServer& sim, std::int64_t at) {
    // The stop time is clamped to no earlier than the start. It is set only once, and only before
    // the flow's end.
    if (flow_ && !flow_->stopTime && at < flow_->end()) flow_->stopTime = std::max(at, *startTime_);
    SettleHttpMultiFlows(sim, at);
}

SimHttpMultiClient::Status SimHttpMultiClient::status(std::int64_t now) const {
    if (!flow_) return Status::Configuration;
    if (flow_->stopTime && now >= *flow_->stopTime) return Status::Stopped;
    // A flow stopped before its delayed begin reports Stopped, because the stop check comes first.
    if (now < flow_->settings().begin) return Status::Scheduled;
    return now >= flow_->end() ? Status::Finished : Status::Running;
}

void SimHttpMultiAdd(SimHttpMultiTotals& sum, SimHttpMultiBytes& sumBytes, const SimHttpMultiTotals& more) {
    // Each established connection adds kHeaderBytes in both directions. The payload counts only
    // toward sent when uploading and only toward received otherwise.
    const std::int64_t headers = more.established * SimHttpMultiClient::kHeaderBytes;
    sumBytes.sent += headers + (more.upload ? more.payload : 0);
    sumBytes.received += headers + (more.upload ? 0 : more.payload);
    sum.payload += more.payload;
    sum.attempted += more.attempted;
    sum.established += more.established;
    sum.refused += more.refused;
    sum.abortedAttempts += more.abortedAttempts;
    sum.finished += more.finished;
    sum.aborted += more.aborted;
    sum.active += more.active;
    // An unset firstTransfer in `more` is ignored, and the earliest set time is kept.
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
    // Each direction's segment count adds half the other direction's segments, rounded down. For
    // example, 0 bytes sent and 3 segments received give 1 sent segment and 3 received segments.
    const std::int64_t sentSegments = Segments(sent) + Segments(received) / 2;
    const std::int64_t receivedSegments = Segments(received) + Segments(sent) / 2;
    const std::int64_t span = totals.firstTransfer ? totals.lastTransfer - totals.firstTransfer : 0;
    // A fixed round trip of one connect time is reported once any connection was established, and
    // 0 before that.
    const std::int64_t roundTrip = totals.established > 0 ? SimHttpMultiFlow::kConnectTime : 0;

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
    // The server sees only connections that were established, so it reports them as its attempts
    // and reports no aborted or refused attempts.
    map[Id::ConnectionAttemptsStarted] = clientSide ? totals.attempted : totals.established;
    map[Id::ConnectionAttemptsSucceeded] = totals.established;
    map[Id::ConnectionAttemptsAborted] = clientSide ? totals.abortedAttempts : 0;
    map[Id::ConnectionAttemptsRefused] = clientSide ? totals.refused : 0;
    map[Id::SessionsActive] = totals.active;
    map[Id::SessionsFinished] = totals.finished;
    map[Id::SessionsAborted] = totals.aborted;
    map[Id::SessionsResetByPeer] = 0;
    // Every id from 600 to 610 is first set to 0, and the two state counters below are then set.
    for (std::int32_t state = 600; state <= 610; ++state) map[static_cast<Id>(state)] = 0;
    // Active sessions count as Established once any connection was established, and as SynSent
    // until then.
    map[Id::State_Established] = totals.established > 0 ? totals.active : 0;
    map[Id::State_SynSent] = totals.established > 0 ? 0 : totals.active;
    map[Id::ConnectionTableSize] = totals.active;
    return map;
}

}  // namespace Flumen::Sim
