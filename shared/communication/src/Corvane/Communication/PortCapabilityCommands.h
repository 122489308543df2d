// The capability query of a port: what the port's server reports it can do.
#pragma once

#include "flumen/rpc/Commands.h"
#include "flumen/communication/Capabilities.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Port {

struct CapabilitiesGet : RPC::Command<CapabilityList, RPC::RemoteId> {};

}  // namespace Corvane::Communication::Port
