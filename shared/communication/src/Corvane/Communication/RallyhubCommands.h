// The commands of a Rallyhub daemon itself: its clock, the devices registered
// with it, their users, the common start of many endpoints and how it
// describes itself. None of them carries an object id.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::RHDaemon {

// The daemon's clock: nanoseconds since the epoch.
struct GetCurrentTimestamp : RPC::Command<std::int64_t> {};
// How many devices are connected to the daemon.
struct GetDeviceListSize : RPC::Command<std::int64_t> {};
// The identifiers of every device registered at the daemon, in its order.
struct GetRegisteredDeviceIdentifiers : RPC::Command<std::vector<std::string>> {};
// The endpoint objects of the caller's identity, one per device.
struct GetDevices : RPC::Command<std::vector<RPC::RemoteId>, std::string> {};
// Per device UUID, the identities of the clients that have an endpoint on it.
struct GetUsers : RPC::Command<std::map<std::string, std::vector<std::string>>> {};
// Starts the endpoints together; answers the common start time (daemon clock).
struct StartMobileDevices : RPC::Command<std::int64_t, std::vector<RPC::RemoteId>> {};

struct GetManagementIPAddresses : RPC::Command<std::vector<std::string>> {};
struct GetType : RPC::Command<std::string> {};
struct GetSeries : RPC::Command<std::string> {};
struct GetVersion : RPC::Command<std::string> {};
struct GetMachineId : RPC::Command<std::string> {};
struct GetServiceID : RPC::Command<std::string> {};

}  // namespace Corvane::Communication::RHDaemon
