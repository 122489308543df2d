// The commands of a schedule (an action that a test server carries out by
// itself a set time after its start) and of a schedule group. A schedule's
// commands carry its id first; a group step carries the ids of one server's
// members and nothing else, since the server holds no group object.
#pragma once

#include <cstdint>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Schedule {

// The wait between the start and the action, in nanoseconds.
struct SetInitialTimeToWait : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct Prepare : RPC::Command<void, RPC::RemoteId> {};
struct Start : RPC::Command<void, RPC::RemoteId> {};
struct Stop : RPC::Command<void, RPC::RemoteId> {};
struct Destroy : RPC::Command<void, RPC::RemoteId> {};

}  // namespace Corvane::Communication::Schedule

namespace Corvane::Communication::ScheduleGroup {

// The ids of the members on the receiving server: streams, then HTTP
// clients, then schedules.
struct Prepare : RPC::Command<void, std::vector<RPC::RemoteId>> {};
struct Start : RPC::Command<void, std::vector<RPC::RemoteId>> {};
struct Stop : RPC::Command<void, std::vector<RPC::RemoteId>> {};

}  // namespace Corvane::Communication::ScheduleGroup
