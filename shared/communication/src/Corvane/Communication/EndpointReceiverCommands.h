// What the basic trigger of a wireless endpoint adds to the trigger commands:
// its filter fields (source address, UDP ports) and its listening duration
// (nanoseconds), each with a getter and a setter carrying the trigger's id
// first. Ports and durations are 1 or more both ways.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/rpc/Commands.h"
#include "flumen/communication/RangedValue.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Trigger {

struct GetFilterSourceAddress : RPC::Command<std::string, RPC::RemoteId> {};
struct SetFilterSourceAddress : RPC::Command<void, RPC::RemoteId, std::string> {};
struct GetFilterSourceUdpPort : RPC::Command<PositiveInt32, RPC::RemoteId> {};
struct SetFilterSourceUdpPort : RPC::Command<void, RPC::RemoteId, PositiveInt32> {};
struct GetFilterDestinationUdpPort : RPC::Command<PositiveInt32, RPC::RemoteId> {};
struct SetFilterDestinationUdpPort : RPC::Command<void, RPC::RemoteId, PositiveInt32> {};
struct GetDuration : RPC::Command<PositiveInt64, RPC::RemoteId> {};
struct SetDuration : RPC::Command<void, RPC::RemoteId, PositiveInt64> {};

// The vocabulary as one name, for code written once for every endpoint receiver.
struct EndpointFilterCommands {
    using GetFilterSourceAddress = Trigger::GetFilterSourceAddress;
    using SetFilterSourceAddress = Trigger::SetFilterSourceAddress;
    using GetFilterSourceUdpPort = Trigger::GetFilterSourceUdpPort;
    using SetFilterSourceUdpPort = Trigger::SetFilterSourceUdpPort;
    using GetFilterDestinationUdpPort = Trigger::GetFilterDestinationUdpPort;
    using SetFilterDestinationUdpPort = Trigger::SetFilterDestinationUdpPort;
    using GetDuration = Trigger::GetDuration;
    using SetDuration = Trigger::SetDuration;
};

}  // namespace Corvane::Communication::Trigger
