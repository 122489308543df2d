// The commands of multi-session HTTP clients and servers. Each Create
// addresses the port; every other command carries the object's own id first.
// Both sides report their counters with the same counter table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/HTTPMultiClientTypes.h"
#include "flumen/communication/RangedValue.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::HTTP {

namespace MultiClient {
using RPC::Command;
using RPC::RemoteId;

// The flow's state as the server reports it.
enum class Status : std::int32_t {
    // The values step by 10 from 100 rather than counting from zero, so a raw int32 such as 120
    // reads as Running; code that stores or compares them must use these numbers, not the
    // enumerator order.
    Configuration = 100,
    Scheduled = 110,
    Running = 120,
    Finished = 130,
    Stopped = 140,
};

// Each command is an empty type whose Command base lists the answer type first and the argument
// types after it, here no answer and the flow's id; changing a template argument changes the
// command's signature for every caller.
struct Destroy : Command<void, RemoteId> {};
// Pairs the creation with the Destroy command above; its only argument is the port's RemoteId.
struct Create : RPC::Creation<Destroy, RemoteId> {};
struct Start : Command<void, RemoteId> {};
struct Stop : Command<void, RemoteId> {};
// Answers a bare int32 rather than Status, so the caller converts it before comparing it with the
// enumerators above.
struct GetStatus : Command<std::int32_t, RemoteId> {};
struct IsFinished : Command<bool, RemoteId> {};
struct SetTotalDuration : Command<void, RemoteId, std::int64_t> {};
struct SetTotalSize : Command<void, RemoteId, std::int64_t> {};
struct SetSessionDuration : Command<void, RemoteId, std::int64_t> {};
struct SetSessionSize : Command<void, RemoteId, std::int64_t> {};
struct SetSessionRateLimit : Command<void, RemoteId, std::int64_t> {};
struct SetMaximumConcurrentRequests : Command<void, RemoteId, std::int32_t> {};
struct SetCumulativeConnectionLimit : Command<void, RemoteId, std::int32_t> {};
struct SetMaximumConcurrentConnectionAttempts : Command<void, RemoteId, std::int32_t> {};
struct GetMaximumConcurrentConnectionAttempts : Command<std::int32_t, RemoteId> {};
struct SetRemoteAddress : Command<void, RemoteId, std::string> {};
struct SetRemotePort : Command<void, RemoteId, std::int32_t> {};
struct SetLocalPortRange : Command<void, RemoteId, std::int32_t, std::int32_t> {};
// Answers a vector, not the two values SetLocalPortRange takes, so its length is not fixed by the
// type and should be checked before indexing.
struct GetLocalPortRange : Command<std::vector<std::int32_t>, RemoteId> {};
struct SetMaximumSegmentSize : Command<void, RemoteId, std::int32_t> {};
struct GetMaximumSegmentSize : Command<std::int32_t, RemoteId> {};
struct SetInitialWindowSize : Command<void, RemoteId, std::int32_t> {};
struct GetInitialWindowSize : Command<std::int32_t, RemoteId> {};
struct SetWindowScaleEnabled : Command<void, RemoteId, bool> {};
// Answers bool, whereas MultiServer::IsWindowScaleEnabled answers an int32; code handling both
// must convert one of them.
struct IsWindowScaleEnabled : Command<bool, RemoteId> {};
struct SetReceiveWindowScale : Command<void, RemoteId, std::int32_t> {};
struct GetReceiveWindowScale : Command<std::int32_t, RemoteId> {};
struct SetSlowStartThreshold : Command<void, RemoteId, std::int32_t> {};
struct GetSlowStartThreshold : Command<std::int32_t, RemoteId> {};
struct SetCongestionAvoidanceAlgorithm : Command<void, RemoteId, std::string> {};
struct GetCongestionAvoidanceAlgorithm : Command<std::string, RemoteId> {};
struct SetPragueEnabled : Command<void, RemoteId, bool> {};
struct IsPragueEnabled : Command<bool, RemoteId> {};
struct SetTypeOfService : Command<void, RemoteId, std::int32_t> {};
struct SetFlowLabel : Command<void, RemoteId, std::int32_t> {};
struct SetHTTPMethod : Command<void, RemoteId, std::string> {};
struct GetHTTPMethod : Command<std::string, RemoteId> {};
struct SetInitialTimeToWait : Command<void, RemoteId, std::int64_t> {};
struct SetSnapshotInterval : Command<void, RemoteId, std::int64_t> {};
struct GetSnapshotInterval : Command<std::int64_t, RemoteId> {};
struct SetSnapshotBufferLength : Command<void, RemoteId, std::int64_t> {};
struct GetSnapshotBufferLength : Command<std::int64_t, RemoteId> {};
// The flow's totals: a bare counter map, without a time stamp of the answer.
struct GetCumulativeSnapshot : Command<CounterMap, RemoteId> {};
// The whole sample buffer.
struct GetHistory : Command<History, RemoteId> {};
}  // namespace MultiClient

namespace MultiServer {
using RPC::Command;
using RPC::RemoteId;

struct Destroy : Command<void, RemoteId> {};
// MultiServer::Create names this namespace's Destroy, not the client's, though both have the same
// shape.
struct Create : RPC::Creation<Destroy, RemoteId> {};
struct Start : Command<void, RemoteId> {};
struct Stop : Command<void, RemoteId> {};
// Takes PositiveInt32 rather than a bare int32, while GetPort answers a plain int32, so the two
// commands do not share a value type.
struct SetPort : Command<void, RemoteId, PositiveInt32> {};
struct GetPort : Command<std::int32_t, RemoteId> {};
struct SetMaximumSegmentSize : Command<void, RemoteId, std::int32_t> {};
struct GetMaximumSegmentSize : Command<std::int32_t, RemoteId> {};
struct SetInitialWindowSize : Command<void, RemoteId, std::int32_t> {};
struct GetInitialWindowSize : Command<std::int32_t, RemoteId> {};
struct SetWindowScaleEnabled : Command<void, RemoteId, bool> {};
// Any value but 0 is on.
struct IsWindowScaleEnabled : Command<std::int32_t, RemoteId> {};
// Named WindowScaleFactor here but ReceiveWindowScale on the client; the two are distinct command
// types, so shared code cannot send one in place of the other.
struct SetWindowScaleFactor : Command<void, RemoteId, std::int32_t> {};
struct GetWindowScaleFactor : Command<std::int32_t, RemoteId> {};
struct SetSlowStartThreshold : Command<void, RemoteId, std::int32_t> {};
struct GetSlowStartThreshold : Command<std::int32_t, RemoteId> {};
struct SetCongestionAvoidanceAlgorithm : Command<void, RemoteId, std::string> {};
struct GetCongestionAvoidanceAlgorithm : Command<std::string, RemoteId> {};
struct SetPragueEnabled : Command<void, RemoteId, bool> {};
struct IsPragueEnabled : Command<bool, RemoteId> {};
struct SetSnapshotInterval : Command<void, RemoteId, std::int64_t> {};
struct GetSnapshotInterval : Command<std::int64_t, RemoteId> {};
struct SetSnapshotBufferLength : Command<void, RemoteId, std::int64_t> {};
struct GetSnapshotBufferLength : Command<std::int64_t, RemoteId> {};
// Reuses the multi-client CounterMap and History, so editing FLUMEN_HTTP_MULTI_CLIENT_COUNTERS
// changes what the server reports as well.
struct GetCumulativeSnapshot : Command<MultiClient::CounterMap, RemoteId> {};
struct GetHistory : Command<MultiClient::History, RemoteId> {};
}  // namespace MultiServer

}  // namespace Corvane::Communication::HTTP
