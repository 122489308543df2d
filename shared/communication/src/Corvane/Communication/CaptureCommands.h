// Creation of the observers of received and interface traffic: a capture on a
// port, a packet dump and an interface monitor on a test interface. Each takes
// its owner's id and answers the new object's id.
#pragma once

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Capture {
struct Add : RPC::Creation<RPC::NoDestroy, RPC::RemoteId> {};
}  // namespace Corvane::Communication::Capture

namespace Corvane::Communication::PacketDump {
struct Create : RPC::Creation<RPC::NoDestroy, RPC::RemoteId> {};
}  // namespace Corvane::Communication::PacketDump

namespace Corvane::Communication::InterfaceMonitor {
struct Create : RPC::Creation<RPC::NoDestroy, RPC::RemoteId> {};
}  // namespace Corvane::Communication::InterfaceMonitor
