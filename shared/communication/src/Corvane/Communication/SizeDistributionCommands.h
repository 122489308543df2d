// The commands of a size-distribution trigger: it counts the frames its port
// receives that pass its filter, in all and per frame size. Create addresses
// the port; every other command carries the trigger's id first.
#pragma once

#include <string>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/SizeDistributionCounterTypes.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::SizeDistribution {

struct Destroy : RPC::Command<void, RPC::RemoteId> {};
// (port id) -> the new trigger's id.
struct Create : RPC::Creation<Destroy, RPC::RemoteId> {};
struct SetFilter : RPC::Command<void, RPC::RemoteId, std::string> {};
struct ClearCounters : RPC::Command<void, RPC::RemoteId> {};
struct GetCounters : RPC::Command<SizeDistributionCounters, RPC::RemoteId> {};

}  // namespace Corvane::Communication::SizeDistribution
