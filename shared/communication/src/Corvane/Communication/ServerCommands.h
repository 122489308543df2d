// The server-wide commands of a test server: they address the server itself,
// so none of them carries an object id.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/communication/ServerTypes.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Server {

// The physical interfaces, in the server's order.
struct GetInterfaces : RPC::Command<std::vector<PhysicalInterfaceDescriptor>> {};

// Starts (stops) the ports with these ids together, in one request.
struct StartPorts : RPC::Command<void, std::vector<RPC::RemoteId>> {};
struct StopPorts : RPC::Command<void, std::vector<RPC::RemoteId>> {};

// The server's clock: nanoseconds since the epoch.
struct GetCurrentTimestamp : RPC::Command<std::int64_t> {};

// Per test interface, the names of the client connections that have ports on it.
struct GetUsers : RPC::Command<std::map<RPC::RemoteId, std::vector<std::string>>> {};

// The service description, one text each.
struct GetServiceType : RPC::Command<std::string> {};
struct GetSeries : RPC::Command<std::string> {};
// The older form of the two above: "<type> <series>".
struct GetType : RPC::Command<std::string> {};
struct GetVersion : RPC::Command<std::string> {};
struct GetMachineId : RPC::Command<std::string> {};
struct GetServiceID : RPC::Command<std::string> {};

}  // namespace Corvane::Communication::Server
