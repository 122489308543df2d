// The commands of a TCP session's information (the TCP side of one HTTP
// request session), of the TCP sockets that a tunnel opens on a port, and of
// a port's telnet clients. Each Create addresses the parent (an HTTP session
// information or a port); every other command carries the object's own id first.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/TCPSessionInfoTypes.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication {

namespace TCP::SessionInfo {
using RPC::Command;
using RPC::RemoteId;

// (HTTP session information id) -> its TCP view.
struct Create : RPC::Creation<RPC::NoDestroy, RemoteId> {};
// 1 to 11 (CLOSED .. TIME_WAIT).
struct GetConnectionState : Command<std::int32_t, RemoteId> {};
// "none", "newreno", "newreno-with-cubic", "sack" or "sack-with-cubic".
struct GetCongestionAvoidanceAlgorithm : Command<std::string, RemoteId> {};
struct GetMaximumSegmentSize : Command<std::int32_t, RemoteId> {};
struct IsPragueEnabled : Command<bool, RemoteId> {};
struct GetCumulativeSnapshot : Command<Snapshot, RemoteId> {};
// The server's whole buffer: [time, interval maps, cumulative maps].
struct GetCombinedSnapshotHistory : Command<History, RemoteId> {};
struct GetIntervalDuration : Command<std::int64_t, RemoteId> {};
struct SetIntervalDuration : Command<void, RemoteId, std::int64_t> {};
struct GetBufferLength : Command<std::int64_t, RemoteId> {};
struct SetIntervalBufferLength : Command<void, RemoteId, std::int64_t> {};
}  // namespace TCP::SessionInfo

namespace TCP::Socket {
using RPC::Command;
using RPC::RemoteId;

struct Destroy : Command<void, RemoteId> {};
// (port id) -> a new socket of that port.
struct Create : RPC::Creation<Destroy, RemoteId> {};
struct SetRemotePort : Command<void, RemoteId, std::int32_t> {};
struct SetRemoteAddress : Command<void, RemoteId, std::string> {};
// Connects; answers once connected, or fails.
struct Open : Command<void, RemoteId> {};
// The bytes received since the last Receive, in stream order; answered once
// there are some, empty once the peer has closed.
struct Receive : Command<std::string, RemoteId> {};
// Answered once the bytes are handed to the connection.
struct Send : Command<void, RemoteId, std::string> {};
// Closes the sending direction.
struct Shutdown : Command<void, RemoteId> {};
}  // namespace TCP::Socket

namespace Telnet::Client {
using RPC::Command;
using RPC::RemoteId;

struct Destroy : Command<void, RemoteId> {};
// (port id) -> a new telnet client of that port.
struct Create : RPC::Creation<Destroy, RemoteId> {};
struct SetRemoteAddress : Command<void, RemoteId, std::string> {};
struct GetRemoteAddress : Command<std::string, RemoteId> {};
struct SetRemotePort : Command<void, RemoteId, std::int32_t> {};
struct GetRemotePort : Command<std::int32_t, RemoteId> {};
struct SetLocalPort : Command<void, RemoteId, std::int32_t> {};
struct GetLocalPort : Command<std::int32_t, RemoteId> {};
struct Open : Command<void, RemoteId> {};
struct Send : Command<void, RemoteId, std::string> {};
// The text received since the last Receive (possibly empty).
struct Receive : Command<std::string, RemoteId> {};
struct Close : Command<void, RemoteId> {};
struct GetConnectionState : Command<std::int32_t, RemoteId> {};
// [received bytes, transmitted bytes].
struct GetByteCounters : Command<std::pair<std::int64_t, std::int64_t>, RemoteId> {};
}  // namespace Telnet::Client

}  // namespace Corvane::Communication
