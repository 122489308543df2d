// Single HTTP requests between ports (model: SimHttp.h); the client and
// session-information commands serve the clients of wireless endpoints too
// (EndpointHttpCommands.cpp):
//
//   "HTTP.Client.Create" [port id] -> id     "HTTP.Server.Create" [port id] -> id
//   "HTTP.Client.Set..." / "HTTP.Server.Set..." [id, value]   every setting kept
//   "HTTP.Client.Get..." / "Is..."              [id]          the setting or the request's state
//   "HTTP.Client.SetRequestURI" [id, STRING uri] -> {10: address, 20: port, 30: page}
//   "HTTP.Client.StartRequest", "StopRequest"   [id]
//   "HTTP.Client.RethrowException"  [id]  raises the error that ended the request
//   "HTTP.Client.CreatePageRequestSchedule" [id] -> a schedule whose firing starts the request
//   "HTTP.Server.Start", "Stop", "GetStatus" (100 running, 110 stopped), "GetClientIdentifiers"
//   "HTTP.SessionInfo.CreateClientInfo" [client id], "CreateServerInfoForClient" [server id, id]
//   "HTTP.SessionInfo.GetRequestType|GetRequestValue|GetMethod|GetRequestStatus"
//   "HTTP.SessionInfo.GetCumulativeSnapshot" [id] -> [INT64 now, counter map] (and "/Batch": [[ids]] -> [Snapshot...])
//
// Refused: a TCP port above 65535 (InvalidPortNumber), a window scale outside
// 0..14 (InvalidWindowScaleFactor), an unknown congestion-avoidance algorithm
// (InvalidCongestionAvoider), a URI that is not "http://host[:port][/page]"
// (InvalidRequestURI), a second started server on one TCP port of a port
// (PortNumberAlreadyUsed). The captured payload is never logged.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/HTTPCommands.h"
#include "flumen/communication/ServerErrors.h"
#include "SimHttp.h"
#include "SimPortChild.h"
#include "SimSampledCommands.h"
#include "SimSchedule.h"
#include "SimServer.h"
#include "SimSetting.h"
#include "SimTcpOptions.h"

namespace {

namespace CC = Corvane::Communication;
namespace CH = CC::HTTP;
namespace HC = CH::Client;
namespace HS = CH::Server;
namespace HI = CH::SessionInfo;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::CheckedTcpPort;
using Flumen::Sim::CheckedWindowScale;
using Flumen::Sim::SettingCommand;
using Flumen::Sim::SimHttpClient;
using Flumen::Sim::SimHttpFailure;
using Flumen::Sim::SimHttpServer;
using Flumen::Sim::SimHttpSessionInfo;
using Flumen::Sim::SimSchedule;
using Flumen::Sim::SimServer;

// Largest receive window scale taken by this file's client and server SetReceiveWindowScale
// commands. CheckedWindowScale gets it as the upper bound, so 14 passes and 15 is refused.
constexpr std::int32_t kMaximumWindowScale = 14;

struct UriParts {
    std::string address;
    std::int32_t port = 80;
    std::string page = "/";
};

// "http://host[:port][/page]", the scheme in any letter case.
UriParts SplitUri(const std::string& uri) {
    const std::string scheme = "http://";
    std::string lowered = uri.substr(0, scheme.size());
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lowered != scheme) throw CC::InvalidRequestURI(uri);
    const std::string rest = uri.substr(scheme.size());
    // The authority is everything after the scheme up to the first slash. With no slash, substr
    // takes the rest and the page stays "/".
    const std::size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    UriParts parts;
    if (slash != std::string::npos) parts.page = rest.substr(slash);
    // The last colon splits host from port, so "h:8080" gives address "h" and digits "8080". With
    // no colon, the whole authority is the address.
    const std::size_t colon = authority.rfind(':');
    parts.address = authority.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string digits = authority.substr(colon + 1);
        // Allowing at most five digits keeps stoi within int range. "h:" (empty), "h:+80" and
        // "h:123456" are refused here; "h:0" and "h:70000" are refused by the range check below.
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
            throw CC::InvalidRequestURI(uri);
        parts.port = std::stoi(digits);
        if (parts.port < 1 || parts.port > 65535) throw CC::InvalidRequestURI(uri);
    }
    if (parts.address.empty()) throw CC::InvalidRequestURI(uri);
    return parts;
}

// Turns a recorded failure into the matching connection error. Reset, and None if passed, leave
// the switch and reach the reset-by-peer throw, so every path throws.
[[noreturn]] void Rethrow(SimHttpFailure failure) {
    switch (failure) {
        case SimHttpFailure::Refused:
            throw CC::TCPConnectionRefused();
        case SimHttpFailure::TimedOut:
            throw CC::TCPConnectionTimeout();
        case SimHttpFailure::Reset:
        case SimHttpFailure::None:
            break;
    }
    throw CC::TCPConnectionResetByPeer();
}

// The status of one side of a request: the server sees a stopped request fail.
std::int32_t SideStatus(SimServer& sim, const SimHttpClient& client, bool serverSide, std::int64_t now) {
    // A stopped request is reported as Error only to the server side; the client side still sees
    // Stopped. Every other status passes through as its integer value.
    const CH::RequestStatus status = client.status(sim, now);
    if (serverSide && status == CH::RequestStatus::Stopped) return static_cast<std::int32_t>(CH::RequestStatus::Error);
    return static_cast<std::int32_t>(status);
}

}  // namespace

// The commands of HTTP clients and of their session information, whatever
// made the client (a port's "HTTP.Client.Create", or an endpoint's on a
// Rallyhub).
void Flumen::Sim::RegisterHttpClientCommands(SimServer& sim) {
    // Lookups by remote id shared by the commands below. Each call resolves the object anew, so no
    // command holds a reference beyond its own call.
    auto client = [&sim](const RemoteId& id) -> SimHttpClient& { return sim.objects().get<SimHttpClient>(id); };
    auto server = [&sim](const RemoteId& id) -> SimHttpServer& { return sim.objects().get<SimHttpServer>(id); };
    // Each command reads the simulation clock when it runs and hands that time to the model.
    auto now = [&sim] { return sim.clock().now(); };

    sim.command<HC::Destroy>([&sim, client](const RemoteId& id) {
        // Schedules made by CreatePageRequestSchedule are destroyed first, while the client still
        // exists to list them. DestroyOnPort then removes the client itself.
        for (const RemoteId& schedule : client(id).schedules) sim.objects().destroy(schedule);
        Flumen::Sim::DestroyOnPort(sim, id, client(id).port);
    });
    sim.command<HC::SetRequestStartType>([client](const RemoteId& id, CH::RequestStartType type) {
        // Only Direct and Scheduled are taken. Any other value, such as one cast from an
        // out-of-range integer, is refused, and the error carries the raw number.
        if (type != CH::RequestStartType::Direct && type != CH::RequestStartType::Scheduled)
            throw CC::InvalidConfig(static_cast<std::int32_t>(type));
        client(id).startType = type;
    });
    sim.command<HC::StartRequest>([&sim, client, now](const RemoteId& id) { client(id).startRequest(sim, now()); });
    sim.command<HC::StopRequest>([client, now](const RemoteId& id) { client(id).stopRequest(now()); });
    sim.command<HC::GetRequestStatus>(
        [&sim, client, now](const RemoteId& id) { return client(id).status(sim, now()); });
    sim.command<HC::IsFinished>([&sim, client, now](const RemoteId& id) {
        // Finished, Stopped and Error all count as finished; every other status does not.
        const CH::RequestStatus status = client(id).status(sim, now());
        return status == CH::RequestStatus::Finished || status == CH::RequestStatus::Stopped ||
               status == CH::RequestStatus::Error;
    });
    sim.command<HC::HasSession>([client, now](const RemoteId& id) { return client(id).hasSession(now()); });
    sim.command<HC::RethrowException>([client, now](const RemoteId& id) {
        // The failure is read at the current time. With none recorded the command returns
        // normally; otherwise Rethrow raises the matching TCP error.
        const SimHttpFailure failure = client(id).failure(now());
        if (failure != SimHttpFailure::None) Rethrow(failure);
    });
    sim.command<HC::SetRequestSize>([client](const RemoteId& id, std::int64_t bytes) {
        if (bytes < 0) throw CC::InvalidRequestSize(std::int64_t{0});  // names the smallest size taken
        // Size and duration share requestValue. Whichever of SetRequestSize and SetRequestDuration
        // ran last decides both the type and how the value is read.
        client(id).requestType = CH::RequestType::Size;
        client(id).requestValue = bytes;
    });
    sim.command<HC::SetRequestDuration>([client](const RemoteId& id, std::int64_t nanoseconds) {
        if (nanoseconds < 0) throw CC::InvalidConfig(nanoseconds);
        client(id).requestType = CH::RequestType::Duration;
        client(id).requestValue = nanoseconds;
    });
    SettingCommand<HC::SetRateLimit>(sim, &SimHttpClient::rateLimit);
    SettingCommand<HC::SetRequestPage>(sim, &SimHttpClient::page);
    sim.command<HC::SetRequestURI>([client](const RemoteId& id, const std::string& uri) {
        // SplitUri runs before the client is touched, so a refused URI leaves the address, port
        // and page as they were.
        const UriParts parts = SplitUri(uri);
        SimHttpClient& target = client(id);
        target.remoteAddress = parts.address;
        target.remotePort = parts.port;
        target.page = parts.page;
        return std::map<HC::UriInfoId, std::string>{{HC::UriInfoId::RemoteAddress, parts.address},
                                                    {HC::UriInfoId::RemotePort, std::to_string(parts.port)},
                                                    {HC::UriInfoId::RequestPage, parts.page}};
    });
    sim.command<HC::GetRequestURI>([client](const RemoteId& id) {
        const SimHttpClient& target = client(id);
        return "http://" + target.remoteAddress + ":" + std::to_string(target.remotePort) + target.page;
    });
    // Local and remote ports both go through CheckedTcpPort, which refuses values above 65535.
    sim.command<HC::SetLocalPort>(
        [client](const RemoteId& id, CC::PositiveInt32 port) { client(id).localPort = CheckedTcpPort(port); });
    sim.command<HC::GetLocalPort>([client](const RemoteId& id) { return client(id).localPort; });
    SettingCommand<HC::SetRemoteAddress>(sim, &SimHttpClient::remoteAddress);
    sim.command<HC::GetRemoteAddress>([client](const RemoteId& id) { return client(id).remoteAddress; });
    sim.command<HC::SetRemotePort>(
        [client](const RemoteId& id, CC::PositiveInt32 port) { client(id).remotePort = CheckedTcpPort(port); });
    sim.command<HC::GetRemotePort>([client](const RemoteId& id) { return client(id).remotePort; });
    SettingCommand<HC::SetMethod>(sim, &SimHttpClient::method);
    sim.command<HC::GetMethod>([client](const RemoteId& id) { return client(id).method; });
    Flumen::Sim::TcpOptionCommands<SimHttpClient, FLUMEN_SIM_TCP_OPTION_COMMANDS(HC)>(sim);
    SettingCommand<HC::SetWindowScaleEnabled>(sim, &SimHttpClient::windowScaling);
    sim.command<HC::IsWindowScaleEnabled>([client](const RemoteId& id) { return client(id).windowScaling; });
    sim.command<HC::SetReceiveWindowScale>([client](const RemoteId& id, std::int32_t scale) {
        client(id).windowScale = CheckedWindowScale(scale, kMaximumWindowScale);
    });
    sim.command<HC::GetReceiveWindowScale>([client](const RemoteId& id) { return client(id).windowScale; });
    SettingCommand<HC::SetPragueEnabled>(sim, &SimHttpClient::prague);
    // Only where the device supports it.
    sim.command<HC::IsPragueEnabled>(
        [client](const RemoteId& id) { return client(id).prague && client(id).pragueSupported; });
    SettingCommand<HC::SetCaptureEnabled>(sim, &SimHttpClient::capture);
    sim.command<HC::GetCapture>([client, now](const RemoteId& id) { return client(id).captured(now()); });
    // Any non-zero integer turns latency on.
    sim.command<HC::SetLatencyEnabled>([client](const RemoteId& id, std::int32_t on) { client(id).latency = on != 0; });
    sim.command<HC::GetClientId>([client](const RemoteId& id) { return client(id).clientId(); });
    // Every client reports the same fixed server id, so the id argument is not used.
    sim.command<HC::GetServerId>([](const RemoteId&) { return std::string(SimHttpClient::kServerId); });
    sim.command<HC::GetServerClientId>([client](const RemoteId& id) { return client(id).serverClientId(); });
    SettingCommand<HC::SetHistoryIntervalDuration>(sim, &SimHttpClient::historyInterval);
    sim.command<HC::GetHistoryIntervalDuration>([client](const RemoteId& id) { return client(id).historyInterval; });
    SettingCommand<HC::SetHistoryIntervalBufferLength>(sim, &SimHttpClient::historyBufferLength);
    sim.command<HC::GetHistoryBufferLength>([client](const RemoteId& id) { return client(id).historyBufferLength; });
    SettingCommand<HC::SetTcpHistoryIntervalDuration>(sim, &SimHttpClient::tcpHistoryInterval);
    sim.command<HC::GetTcpHistoryIntervalDuration>(
        [client](const RemoteId& id) { return client(id).tcpHistoryInterval; });
    SettingCommand<HC::SetTcpHistoryIntervalBufferLength>(sim, &SimHttpClient::tcpHistoryBufferLength);
    sim.command<HC::GetTcpHistoryBufferLength>(
        [client](const RemoteId& id) { return client(id).tcpHistoryBufferLength; });
    SettingCommand<HC::SetTypeOfService>(sim, &SimHttpClient::typeOfService);
    SettingCommand<HC::SetFlowLabel>(sim, &SimHttpClient::flowLabel);
    sim.command<HC::CreatePageRequestSchedule>([&sim, client](ClientSession& session, const RemoteId& id) {
        // The new schedule is owned by the calling session and is recorded in the client's
        // schedules, so that Destroy can remove it together with the client.
        SimHttpClient& owner = client(id);
        const RemoteId schedule =
            sim.objects()
                .create<SimSchedule>(&session, id,
                                     [clientId = id](SimServer& server, SimSchedule& fired) {
                                         // Each firing looks the client up by id, so a schedule
                                         // that fires after the client is gone does nothing.
                                         // Otherwise the request starts at the schedule's recorded
                                         // fire time, not at the clock's current time.
                                         if (auto* due = server.objects().find<SimHttpClient>(clientId))
                                             due->startRequest(server, fired.lastFireTime);
                                     })
                .getRemoteId();
        owner.schedules.push_back(schedule);
        return schedule;
    });

    // Session information: one side of a request.
    sim.command<HI::CreateClientInfo>([&sim, client](ClientSession& session, const RemoteId& clientId) {
        // The result is discarded. The lookup runs so that an id that does not resolve to an HTTP
        // client is handled by get before any info is created.
        client(clientId);
        // false marks this info as the client side of the request.
        return sim.objects().create<SimHttpSessionInfo>(&session, clientId, false).getRemoteId();
    });
    sim.command<HI::CreateServerInfoForClient>(
        [&sim, server](ClientSession& session, const RemoteId& serverId, const std::string& serverClientId) {
            // The first session whose server-side client id matches is used. The info points at
            // that session's client with serverSide true, so later queries read that client's
            // counters from the server's view.
            for (const auto& known : server(serverId).sessions)
                if (known.serverClientId == serverClientId)
                    return sim.objects().create<SimHttpSessionInfo>(&session, known.client, true).getRemoteId();
            // An id that matches no stored session of this server raises SessionUnavailable,
            // naming that id.
            throw CC::SessionUnavailable(serverClientId);
        });
    auto info = [&sim](const RemoteId& id) -> SimHttpSessionInfo& { return sim.objects().get<SimHttpSessionInfo>(id); };
    // Resolves an info to the client it describes; client-side and server-side infos read the same
    // client object.
    auto infoClient = [&sim, info](const RemoteId& id) -> SimHttpClient& {
        return sim.objects().get<SimHttpClient>(info(id).client);
    };
    // Destroys only the info object and leaves the client it points at in place.
    sim.command<HI::Destroy>([&sim](const RemoteId& id) { sim.objects().destroy(id); });
    sim.command<HI::GetRequestType>(
        [infoClient](const RemoteId& id) { return static_cast<std::int32_t>(infoClient(id).requestType); });
    sim.command<HI::GetRequestValue>([infoClient](const RemoteId& id) { return infoClient(id).requestValue; });
    sim.command<HI::GetMethod>([infoClient](const RemoteId& id) { return infoClient(id).method; });
    sim.command<HI::GetRequestStatus>([&sim, info, infoClient, now](const RemoteId& id) {
        // Server-side infos see a stopped request as Error, through SideStatus.
        return SideStatus(sim, infoClient(id), info(id).serverSide, now());
    });
    Flumen::Sim::ResultFetch<HI::GetCumulativeSnapshot, SimHttpSessionInfo>(
        sim, [](SimServer& sim, const SimHttpSessionInfo& info) {
            // A single clock reading both stamps the snapshot and bounds the counters, so the time
            // returned is the time counted up to.
            const std::int64_t at = sim.clock().now();
            return HI::Snapshot(at, sim.objects().get<SimHttpClient>(info.client).counters(at, info.serverSide));
        });
}

FLUMEN_SIM_COMMAND_AREA(HTTP) {
    auto server = [&sim](const RemoteId& id) -> SimHttpServer& { return sim.objects().get<SimHttpServer>(id); };

    // Clients of ports.
    sim.command<HC::Create>([&sim](ClientSession& session, const RemoteId& portId) {
        return Flumen::Sim::CreateOnPort<SimHttpClient>(sim, session, portId);
    });
    // Client settings, requests and session information come from the shared registration above,
    // the same one used for endpoint clients.
    Flumen::Sim::RegisterHttpClientCommands(sim);

    // Servers.
    sim.command<HS::Create>([&sim](ClientSession& session, const RemoteId& portId) {
        return Flumen::Sim::CreateOnPort<SimHttpServer>(sim, session, portId);
    });
    sim.command<HS::Destroy>([&sim, server](const RemoteId& id) {
        Flumen::Sim::DestroyOnPort(sim, id, server(id).port);
    });
    sim.command<HS::Start>([&sim, server](const RemoteId& id) {
        SimHttpServer& target = server(id);
        // A conflict is another started server on the same port object with the same TCP port. The
        // target itself is skipped, so starting an already started server succeeds, and stopped
        // servers never block a start.
        for (const SimHttpServer* other : sim.objects().all<SimHttpServer>())
            if (other != &target && other->started && other->port == target.port && other->tcpPort == target.tcpPort)
                throw CC::PortNumberAlreadyUsed(target.tcpPort);
        target.started = true;
    });
    sim.command<HS::Stop>([server](const RemoteId& id) { server(id).started = false; });
    // Reports 100 while started, and 110 after Stop or before any Start.
    sim.command<HS::GetStatus>([server](const RemoteId& id) { return server(id).started ? 100 : 110; });
    sim.command<HS::SetPort>(
        [server](const RemoteId& id, CC::PositiveInt32 port) { server(id).tcpPort = CheckedTcpPort(port); });
    sim.command<HS::GetPort>([server](const RemoteId& id) { return server(id).tcpPort; });
    Flumen::Sim::TcpOptionCommands<SimHttpServer, FLUMEN_SIM_TCP_OPTION_COMMANDS(HS)>(sim);
    SettingCommand<HS::EnableWindowScaling>(sim, &SimHttpServer::windowScaling);
    // Reported as 1 or 0 rather than as a boolean.
    sim.command<HS::GetWindowScaling>([server](const RemoteId& id) { return server(id).windowScaling ? 1 : 0; });
    sim.command<HS::SetReceiveWindowScale>([server](const RemoteId& id, std::int32_t scale) {
        server(id).windowScale = CheckedWindowScale(scale, kMaximumWindowScale);
    });
    sim.command<HS::GetReceiveWindowScale>([server](const RemoteId& id) { return server(id).windowScale; });
    SettingCommand<HS::SetPragueEnabled>(sim, &SimHttpServer::prague);
    sim.command<HS::IsPragueEnabled>([server](const RemoteId& id) { return server(id).prague ? 1 : 0; });
    SettingCommand<HS::StoreSessions>(sim, &SimHttpServer::storeSessions);
    SettingCommand<HS::SetHistoryIntervalDuration>(sim, &SimHttpServer::historyInterval);
    sim.command<HS::GetHistoryIntervalDuration>([server](const RemoteId& id) { return server(id).historyInterval; });
    SettingCommand<HS::SetHistoryIntervalBufferLength>(sim, &SimHttpServer::historyBufferLength);
    sim.command<HS::GetHistoryBufferLength>([server](const RemoteId& id) { return server(id).historyBufferLength; });
    SettingCommand<HS::SetTcpHistoryIntervalDuration>(sim, &SimHttpServer::tcpHistoryInterval);
    sim.command<HS::GetTcpHistoryIntervalDuration>(
        [server](const RemoteId& id) { return server(id).tcpHistoryInterval; });
    SettingCommand<HS::SetTcpHistoryIntervalBufferLength>(sim, &SimHttpServer::tcpHistoryBufferLength);
    sim.command<HS::GetTcpHistoryBufferLength>(
        [server](const RemoteId& id) { return server(id).tcpHistoryBufferLength; });
    sim.command<HS::GetClientIdentifiers>([server](const RemoteId& id) {
        // Lists the server-side client ids of the stored sessions in stored order. Each id can be
        // passed to CreateServerInfoForClient.
        std::vector<std::string> ids;
        for (const auto& session : server(id).sessions) ids.push_back(session.serverClientId);
        return ids;
    });
}
