// The VLAN tags of a port. Every command addresses the port. A server that
// stacks tags lists GetCount and addresses each tag by its position on the
// port (ByIndex, from 0 in the order added); an older one has one tag per
// port, addressed by the port alone, and no protocol id command.
#pragma once

#include <cstdint>

#include "flumen/rpc/Commands.h"
#include "flumen/communication/RangedValue.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::VLAN {

// Adds one tag on top of the port's tags.
struct AddVLANTag : RPC::Command<void, RPC::RemoteId> {};
// The number of tags of the port.
struct GetCount : RPC::Command<std::int32_t, RPC::RemoteId> {};

// (port id, index[, value])
struct GetIdByIndex : RPC::Command<std::int32_t, RPC::RemoteId, std::int32_t> {};
struct SetIdByIndex : RPC::Command<void, RPC::RemoteId, std::int32_t, std::int32_t> {};
struct GetPriorityByIndex : RPC::Command<std::int32_t, RPC::RemoteId, std::int32_t> {};
struct SetPriorityByIndex : RPC::Command<void, RPC::RemoteId, std::int32_t, std::int32_t> {};
struct GetDropEligibleByIndex : RPC::Command<bool, RPC::RemoteId, std::int32_t> {};
struct SetDropEligibleByIndex : RPC::Command<void, RPC::RemoteId, std::int32_t, bool> {};
struct GetProtocolIdByIndex : RPC::Command<NonNegativeInt32, RPC::RemoteId, std::int32_t> {};
struct SetProtocolIdByIndex : RPC::Command<void, RPC::RemoteId, std::int32_t, std::int32_t> {};

// The one tag of a port on an older server.
struct GetId : RPC::Command<std::int32_t, RPC::RemoteId> {};
struct SetId : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct GetPriority : RPC::Command<std::int32_t, RPC::RemoteId> {};
struct SetPriority : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct GetDropEligible : RPC::Command<bool, RPC::RemoteId> {};
struct SetDropEligible : RPC::Command<void, RPC::RemoteId, bool> {};

}  // namespace Corvane::Communication::VLAN
