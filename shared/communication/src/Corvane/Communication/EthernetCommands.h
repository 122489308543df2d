// The Ethernet layer of a port has no remote object of its own: its one
// command addresses the port.
#pragma once

#include <string>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Port {

// The port's MAC address, as the text the caller gave; the server judges it.
struct SetMAC : RPC::Command<void, RPC::RemoteId, std::string> {};

}  // namespace Corvane::Communication::Port
