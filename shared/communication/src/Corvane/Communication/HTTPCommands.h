// The commands of single-request HTTP clients, HTTP servers and HTTP session
// information. Each Create addresses the parent (a port, a client or a
// server); every other command carries the object's own id first.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/HTTPTypes.h"
#include "flumen/communication/RangedValue.h"
#include "flumen/rpc/RemoteId.h"
#include "flumen/communication/ScheduleCommands.h"

namespace Corvane::Communication::HTTP {

namespace Client {
using RPC::Command;
using RPC::RemoteId;

// Ends a client; Create takes the port's id and answers the new client's id, the object that this
// Destroy ends.
struct Destroy : Command<void, RemoteId> {};
struct Create : RPC::Creation<Destroy, RemoteId> {};
// The start type travels as a RequestStartType argument after the client's id; StartRequest and
// StopRequest carry nothing else.
struct SetRequestStartType : Command<void, RemoteId, RequestStartType> {};
struct StartRequest : Command<void, RemoteId> {};
struct StopRequest : Command<void, RemoteId> {};
struct GetRequestStatus : Command<RequestStatus, RemoteId> {};
struct IsFinished : Command<bool, RemoteId> {};
struct HasSession : Command<bool, RemoteId> {};
// Raises the error that ended the request; returns when there is none.
struct RethrowException : Command<void, RemoteId> {};
// Size, duration and rate limit are each one int64 after the client's id, with no range type,
// unlike the ports, which use PositiveInt32.
struct SetRequestSize : Command<void, RemoteId, std::int64_t> {};
struct SetRequestDuration : Command<void, RemoteId, std::int64_t> {};
struct SetRateLimit : Command<void, RemoteId, std::int64_t> {};
struct SetRequestPage : Command<void, RemoteId, std::string> {};
// Setting the URI answers a map from UriInfoId to text, so one round trip both sets it and returns
// that map; GetRequestURI answers one string.
struct SetRequestURI : Command<std::map<UriInfoId, std::string>, RemoteId, std::string> {};
struct GetRequestURI : Command<std::string, RemoteId> {};
// Ports must be 1 or more on the way out (PositiveInt32), but the getter's answer is a plain int32
// taken as it is.
struct SetLocalPort : Command<void, RemoteId, PositiveInt32> {};
struct GetLocalPort : Command<std::int32_t, RemoteId> {};
struct SetRemoteAddress : Command<void, RemoteId, std::string> {};
struct GetRemoteAddress : Command<std::string, RemoteId> {};
struct SetRemotePort : Command<void, RemoteId, PositiveInt32> {};
struct GetRemotePort : Command<std::int32_t, RemoteId> {};
struct SetMethod : Command<void, RemoteId, std::string> {};
struct GetMethod : Command<std::string, RemoteId> {};
// TCP tuning values are plain int32 both ways, with no range type as the ports have.
struct SetMaximumSegmentSize : Command<void, RemoteId, std::int32_t> {};
struct GetMaximumSegmentSize : Command<std::int32_t, RemoteId> {};
struct SetInitialWindowSize : Command<void, RemoteId, std::int32_t> {};
struct GetInitialWindowSize : Command<std::int32_t, RemoteId> {};
// Window scaling is a bool both ways here; the server's EnableWindowScaling pairs with a getter
// that answers int32.
struct SetWindowScaleEnabled : Command<void, RemoteId, bool> {};
struct IsWindowScaleEnabled : Command<bool, RemoteId> {};
struct SetReceiveWindowScale : Command<void, RemoteId, std::int32_t> {};
struct GetReceiveWindowScale : Command<std::int32_t, RemoteId> {};
struct SetSlowStartThreshold : Command<void, RemoteId, std::int32_t> {};
struct GetSlowStartThreshold : Command<std::int32_t, RemoteId> {};
struct SetCongestionAvoidanceAlgorithm : Command<void, RemoteId, std::string> {};
struct GetCongestionAvoidanceAlgorithm : Command<std::string, RemoteId> {};
// The client's Prague flag answers bool; the server's IsPragueEnabled answers int32.
struct SetPragueEnabled : Command<void, RemoteId, bool> {};
struct IsPragueEnabled : Command<bool, RemoteId> {};
// Capture is turned on with a bool; GetCapture below answers its bytes as one std::string.
struct SetCaptureEnabled : Command<void, RemoteId, bool> {};
// The captured bytes, unaltered.
struct GetCapture : Command<std::string, RemoteId> {};
// 1 or 0.
struct SetLatencyEnabled : Command<void, RemoteId, std::int32_t> {};
// Client, server and server-client ids answer as text, not as RemoteId.
struct GetClientId : Command<std::string, RemoteId> {};
struct GetServerId : Command<std::string, RemoteId> {};
struct GetServerClientId : Command<std::string, RemoteId> {};
// The setter is SetHistoryIntervalBufferLength but its getter is GetHistoryBufferLength; the TCP
// pair below has the same naming.
struct SetHistoryIntervalDuration : Command<void, RemoteId, std::int64_t> {};
struct GetHistoryIntervalDuration : Command<std::int64_t, RemoteId> {};
struct SetHistoryIntervalBufferLength : Command<void, RemoteId, std::int64_t> {};
struct GetHistoryBufferLength : Command<std::int64_t, RemoteId> {};
// TCP history has its own interval duration and buffer length, set apart from the request history
// above.
struct SetTcpHistoryIntervalDuration : Command<void, RemoteId, std::int64_t> {};
struct GetTcpHistoryIntervalDuration : Command<std::int64_t, RemoteId> {};
struct SetTcpHistoryIntervalBufferLength : Command<void, RemoteId, std::int64_t> {};
struct GetTcpHistoryBufferLength : Command<std::int64_t, RemoteId> {};
// Type of service and flow label are plain int32 with no range type, unlike the ports.
struct SetTypeOfService : Command<void, RemoteId, std::int32_t> {};
struct SetFlowLabel : Command<void, RemoteId, std::int32_t> {};
struct SetRequestInitialTimeToWait : Command<void, RemoteId, std::int64_t> {};
struct EnableTcpRestart : Command<void, RemoteId, bool> {};
// -> the id of a new schedule that starts this client's request.
struct CreatePageRequestSchedule : RPC::Creation<Communication::Schedule::Destroy, RemoteId> {};
}  // namespace Client

namespace Server {
using RPC::Command;
using RPC::RemoteId;

// Ends a server made by the Create below, which takes its parent's id.
struct Destroy : Command<void, RemoteId> {};
struct Create : RPC::Creation<Destroy, RemoteId> {};
struct Start : Command<void, RemoteId> {};
struct Stop : Command<void, RemoteId> {};
// The status answers as a bare int32, not as the client's RequestStatus type.
struct GetStatus : Command<std::int32_t, RemoteId> {};
// The listening port must be 1 or more when set; GetPort answers a plain int32.
struct SetPort : Command<void, RemoteId, PositiveInt32> {};
struct GetPort : Command<std::int32_t, RemoteId> {};
struct SetMaximumSegmentSize : Command<void, RemoteId, std::int32_t> {};
struct GetMaximumSegmentSize : Command<std::int32_t, RemoteId> {};
struct SetInitialWindowSize : Command<void, RemoteId, std::int32_t> {};
struct GetInitialWindowSize : Command<std::int32_t, RemoteId> {};
// EnableWindowScaling sends a bool, but GetWindowScaling and IsPragueEnabled answer int32 rather
// than bool.
struct EnableWindowScaling : Command<void, RemoteId, bool> {};
struct GetWindowScaling : Command<std::int32_t, RemoteId> {};
struct SetReceiveWindowScale : Command<void, RemoteId, std::int32_t> {};
struct GetReceiveWindowScale : Command<std::int32_t, RemoteId> {};
struct SetSlowStartThreshold : Command<void, RemoteId, std::int32_t> {};
struct GetSlowStartThreshold : Command<std::int32_t, RemoteId> {};
struct SetCongestionAvoidanceAlgorithm : Command<void, RemoteId, std::string> {};
struct GetCongestionAvoidanceAlgorithm : Command<std::string, RemoteId> {};
struct SetPragueEnabled : Command<void, RemoteId, bool> {};
struct IsPragueEnabled : Command<std::int32_t, RemoteId> {};
struct StoreSessions : Command<void, RemoteId, bool> {};
// History setters and getters mirror the client's, including the Set...IntervalBufferLength and
// Get...BufferLength naming.
struct SetHistoryIntervalDuration : Command<void, RemoteId, std::int64_t> {};
struct GetHistoryIntervalDuration : Command<std::int64_t, RemoteId> {};
struct SetHistoryIntervalBufferLength : Command<void, RemoteId, std::int64_t> {};
struct GetHistoryBufferLength : Command<std::int64_t, RemoteId> {};
struct SetTcpHistoryIntervalDuration : Command<void, RemoteId, std::int64_t> {};
struct GetTcpHistoryIntervalDuration : Command<std::int64_t, RemoteId> {};
struct SetTcpHistoryIntervalBufferLength : Command<void, RemoteId, std::int64_t> {};
struct GetTcpHistoryBufferLength : Command<std::int64_t, RemoteId> {};
struct GetClientIdentifiers : Command<std::vector<std::string>, RemoteId> {};
}  // namespace Server

namespace SessionInfo {
using RPC::Command;
using RPC::RemoteId;

// Ends either kind of session information: CreateClientInfo and CreateServerInfoForClient both
// name this Destroy.
struct Destroy : Command<void, RemoteId> {};
// (client id) -> the client side of its request.
struct CreateClientInfo : RPC::Creation<Destroy, RemoteId> {};
// (server id, server-client id) -> the server side of that client's request.
struct CreateServerInfoForClient : RPC::Creation<Destroy, RemoteId, std::string> {};
// Request type and status answer bare int32 codes here, not the client's RequestStatus type.
struct GetRequestType : Command<std::int32_t, RemoteId> {};
// The request value answers int64, wider than the type code beside it.
struct GetRequestValue : Command<std::int64_t, RemoteId> {};
struct GetMethod : Command<std::string, RemoteId> {};
struct GetRequestStatus : Command<std::int32_t, RemoteId> {};
struct GetCumulativeSnapshot : Command<Snapshot, RemoteId> {};
// The server's whole sample buffer of the session, the running sample last.
struct GetCombinedSnapshotHistory : Command<History, RemoteId> {};
// The sampling interval in nanoseconds and the number of samples the server keeps.
struct GetIntervalDuration : Command<std::int64_t, RemoteId> {};
// Setting the interval here goes to the session information's own id, not the client's or
// server's.
struct SetIntervalDuration : Command<void, RemoteId, std::int64_t> {};
// GetBufferLength pairs with SetIntervalBufferLength below, despite the differing names.
struct GetBufferLength : Command<std::int64_t, RemoteId> {};
struct SetIntervalBufferLength : Command<void, RemoteId, std::int64_t> {};
}  // namespace SessionInfo

}  // namespace Corvane::Communication::HTTP
