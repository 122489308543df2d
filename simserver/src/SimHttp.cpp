/*
 * Models single HTTP requests in closed form from a start time, an outcome and a rate, so every
 * query is computed from the clock value `now` it is given. startRequest fixes the rate and
 * payload size, finds the target server by layer-3 address and TCP port, and schedules the
 * server's session record for the connect time. endTime, connected and payloadAt derive the
 * request's progress from those fields. status, failure, counters and captured build on them, and
 * the group hooks start or stop the request either directly or through its schedules.
 */
#include "SimHttp.h"

#include <algorithm>

#include "SimLayer3.h"
#include "SimServer.h"

namespace Flumen::Sim {

namespace CH = Corvane::Communication::HTTP;
using Id = CH::SessionInfo::CounterId;

namespace {

// Times are in nanoseconds, and this converts between them and per-second rates.
constexpr std::int64_t kSecond = 1000000000;
constexpr std::size_t kCaptureLimit = 32u << 20;

// The started HTTP server on the port with that layer-3 address and TCP
// port; `known` tells whether any port has the address.
SimHttpServer* ServerAt(const ObjectRegistry& objects, const std::string& address, std::int32_t tcpPort, bool& known) {
    // known is set as soon as any stack has the address, even when no matching server listens
    // there. This lets the caller tell a refused connection from one that times out.
    known = false;
    for (SimIPv4Stack* stack : objects.all<SimIPv4Stack>()) {
        if (stack->ip != address) continue;
        known = true;
        for (SimHttpServer* server : objects.all<SimHttpServer>())
            if (server->port == stack->owner && server->started && server->tcpPort == tcpPort) return server;
    }
    return nullptr;
}

// bytes * numerator / denominator without overflow.
std::int64_t Scale(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    // The 128-bit product keeps large values from overflowing before the division, which
    // truncates. For example, Scale(2000000000, 125000000, 1000000000) is 250000000, a 2 s
    // duration at the default rate.
    return static_cast<std::int64_t>(static_cast<__int128>(value) * numerator / denominator);
}

}  // namespace

void SimHttpClient::startRequest(SimServer& sim, std::int64_t at) {
    startTime = at;
    stopTime.reset();
    server.reset();
    // A rate limit of 0 or below means the default of 125000000 bytes per second. Both the rate
    // and the payload size are fixed here for the whole request.
    rate = rateLimit > 0 ? rateLimit : kDefaultRate;
    totalPayload = requestType == CH::RequestType::Duration ? Scale(std::max<std::int64_t>(requestValue, 0), rate, kSecond)
                                                           : std::max<std::int64_t>(requestValue, 0);
    if (onEndpoint) {
        // The far server answers whatever it is asked, given where it is.
        outcome = remoteAddress.empty() || remotePort < 1 ? SimHttpFailure::Refused : SimHttpFailure::None;
        return;
    }
    bool known = false;
    SimHttpServer* target = ServerAt(sim.objects(), remoteAddress, remotePort, known);
    // No server but a known address is Refused. An unknown address is TimedOut, which endTime
    // stretches to kConnectTimeout.
    outcome = target ? SimHttpFailure::None : known ? SimHttpFailure::Refused : SimHttpFailure::TimedOut;
    if (!target) return;
    server = target->getRemoteId();
    // The server learns of the client once it has connected.
    const std::string serverClientId = this->serverClientId();
    // The callback captures ids rather than pointers and looks both objects up again, so a client
    // or server removed in the meantime is skipped.
    sim.clock().at(connectTime(), [&sim, serverId = *server, clientId = getRemoteId(), serverClientId, at] {
        SimHttpServer* listening = sim.objects().find<SimHttpServer>(serverId);
        SimHttpClient* client = sim.objects().find<SimHttpClient>(clientId);
        // A startTime other than `at` means the client was started again after this callback was
        // scheduled, so the earlier start records no session.
        if (!listening || !client || client->startTime != at || !listening->storeSessions) return;
        if (client->stopTime && *client->stopTime < client->connectTime()) return;
        listening->sessions.push_back({serverClientId, clientId});
    });
}

void SimHttpClient::stopRequest(std::int64_t at) {
    // Only the first stop before the natural end counts. A stop at or after endTime leaves the
    // request finishing normally.
    if (startTime && !stopTime && at < endTime()) stopTime = at;
}

std::int64_t SimHttpClient::endTime() const {
    if (!startTime) return 0;
    if (outcome == SimHttpFailure::TimedOut) return *startTime + kConnectTimeout;
    if (outcome != SimHttpFailure::None) return connectTime();
    // A size request takes floor((payload - 1) * 1e9 / rate) + 1 ns. For example, 125000 bytes at
    // 125000000 bytes per second gives 999992 + 1 = 999993 ns after the connect, and an empty
    // payload gives 0.
    const std::int64_t transfer = requestType == CH::RequestType::Duration
                                      ? std::max<std::int64_t>(requestValue, 0)
                                      : (totalPayload == 0 ? 0 : Scale(totalPayload - 1, kSecond, rate) + 1);
    return connectTime() + transfer;
}

bool SimHttpClient::connected(std::int64_t now) const {
    if (!startTime || outcome != SimHttpFailure::None || now < connectTime()) return false;
    // A stop that comes before the connect time means the request never connected.
    return !stopTime || *stopTime >= connectTime();
}

CH::RequestStatus SimHttpClient::status(SimServer& sim, std::int64_t now) const {
    if (!startTime) {
        for (const auto& id : schedules)
            if (const SimSchedule* schedule = sim.objects().find<SimSchedule>(id))
                if (schedule->state == SimSchedule::State::Started) return CH::RequestStatus::Scheduled;
        return CH::RequestStatus::Configuration;
    }
    // A stop is checked first, so it wins over both a finished and a failed outcome.
    if (stopTime && now >= *stopTime) return CH::RequestStatus::Stopped;
    // An endpoint's request waits for its scenario's start.
    if (now < *startTime) return CH::RequestStatus::Scheduled;
    if (now >= endTime()) return outcome == SimHttpFailure::None ? CH::RequestStatus::Finished : CH::RequestStatus::Error;
    // A failed request reports Connecting until its endTime and Error from then on.
    return now < connectTime() || outcome != SimHttpFailure::None ? CH::RequestStatus::Connecting
                                                                  : CH::RequestStatus::Running;
}

SimHttpFailure SimHttpClient::failure(std::int64_t now) const {
    // A failure shows only once the request has run to its end without being stopped first.
    if (!startTime || (stopTime && now >= *stopTime) || now < endTime()) return SimHttpFailure::None;
    return outcome;
}

bool SimHttpClient::hasSession(std::int64_t now) const { return connected(now); }

std::int64_t SimHttpClient::payloadAt(std::int64_t now) const {
    if (!connected(now)) return 0;
    std::int64_t until = std::min(now, endTime());
    if (stopTime) until = std::min(until, *stopTime);
    if (until >= endTime()) return totalPayload;
    // The payload grows linearly from the connect time and is capped at the total. For example,
    // 0.5 s after the connect at 125000000 bytes per second, 62500000 bytes have moved.
    return std::min(totalPayload, Scale(until - connectTime(), rate, kSecond));
}

std::string SimHttpClient::requestHeader() const {
    std::string header = method + " " + page + " HTTP/1.1\r\nHost: " + remoteAddress + "\r\n";
    if (uploads()) header += "Content-Length: " + std::to_string(totalPayload) + "\r\n";
    return header + "\r\n";
}

std::string SimHttpClient::responseHeader() const {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(uploads() ? 0 : totalPayload) + "\r\n\r\n";
}

CH::SessionInfo::CounterMap SimHttpClient::counters(std::int64_t now, bool serverSide) const {
    CH::SessionInfo::CounterMap map;
    const bool live = connected(now);
    const std::int64_t start = live ? connectTime() : 0;
    const std::int64_t payload = payloadAt(now);
    std::int64_t last = live ? std::min(now, endTime()) : 0;
    if (live && stopTime) last = std::min(last, *stopTime);
    // done holds only when the request ran to its endTime and was not cut short by a stop.
    const bool done = live && last == endTime();
    // From the client's side: what went up and what came down.
    const std::int64_t upHeader = live ? static_cast<std::int64_t>(requestHeader().size()) : 0;
    const std::int64_t upPayload = uploads() ? payload : 0;
    // For an upload, the response header arrives only once the payload has fully gone up, and its
    // time is last.
    const std::int64_t downHeader = live && (!uploads() || done) ? static_cast<std::int64_t>(responseHeader().size()) : 0;
    const std::int64_t downPayload = uploads() ? 0 : payload;
    const std::int64_t upLast = uploads() ? last : start;
    const std::int64_t downFirst = uploads() ? (done ? last : 0) : start;
    const std::int64_t downLast = uploads() ? downFirst : last;

    map[Id::TimeFirstSnapshotCreated] = start;
    map[Id::IntervalDuration] = historyInterval;
    map[Id::TimeSnapshotCreated] = now;
    map[Id::TimeSnapshotRequested] = now;
    if (!serverSide) {
        map[Id::TimeFirstReceived] = downFirst;
        map[Id::TimeFirstSent] = start;
        map[Id::TimeLastReceived] = downLast;
        map[Id::TimeLastSent] = upLast;
        map[Id::RxHeaderBytes] = downHeader;
        map[Id::RxPayloadBytes] = downPayload;
        map[Id::TxHeaderBytes] = upHeader;
        map[Id::TxPayloadBytes] = upPayload;
    } else {
        // On the server side the same values are used with sent and received swapped.
        map[Id::TimeFirstReceived] = start;
        map[Id::TimeFirstSent] = downFirst;
        map[Id::TimeLastReceived] = upLast;
        map[Id::TimeLastSent] = downLast;
        map[Id::RxHeaderBytes] = upHeader;
        map[Id::RxPayloadBytes] = upPayload;
        map[Id::TxHeaderBytes] = downHeader;
        map[Id::TxPayloadBytes] = downPayload;
    }
    // Fixed latency figures appear only while latency is enabled and the request is connected.
    if (latency && live) {
        map[Id::AverageLatency] = 250000;
        map[Id::MinimumLatency] = 200000;
        map[Id::MaximumLatency] = 300000;
        map[Id::Jitter] = 20000;
    }
    return map;
}

std::string SimHttpClient::captured(std::int64_t now) const {
    if (!capture || !connected(now)) return "";
    std::string bytes = responseHeader();
    if (uploads()) return bytes;
    const auto payload = static_cast<std::size_t>(
        std::min<std::int64_t>(payloadAt(now), static_cast<std::int64_t>(kCaptureLimit - bytes.size())));
    bytes.reserve(bytes.size() + payload);
    for (std::size_t i = 0; i < payload; ++i) bytes.push_back(static_cast<char>(i & 0xFF));
    return bytes;
}

void SimHttpClient::groupStart(SimServer& sim, std::int64_t now) {
    if (startType == CH::RequestStartType::Scheduled) {
        // Each schedule that still exists is started; the request itself then starts through the
        // scheduler, not here.
        for (const auto& id : schedules)
            if (SimSchedule* schedule = sim.objects().find<SimSchedule>(id)) SimScheduler(sim).start(*schedule, now);
        return;
    }
    startRequest(sim, now);
}

void SimHttpClient::groupStop(SimServer& sim, std::int64_t now) {
    for (const auto& id : schedules)
        if (SimSchedule* schedule = sim.objects().find<SimSchedule>(id)) SimScheduler(sim).stop(*schedule);
    stopRequest(now);
}

}  // namespace Flumen::Sim
