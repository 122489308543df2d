// The capability query of a port: what the port's server reports it can do.
#pragma once

#include "Commands.h"
#include "Corvane/Communication/Capabilities.h"
#include "RemoteId.h"

namespace Corvane::Communication::Port {

struct CapabilitiesGet : RPC::Command<CapabilityList, RPC::RemoteId> {};

}  // namespace Corvane::Communication::Port
