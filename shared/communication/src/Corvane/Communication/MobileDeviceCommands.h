// The commands of a wireless endpoint on its Rallyhub ("MobileDevice."): the
// endpoint object, its lock, log, heartbeat and scenario settings, the four
// scenario steps, the device and network information of the device, and its
// network-information monitors. Every command but Create carries the
// endpoint's RemoteId first (a monitor's commands after its creation: the
// monitor's).
#pragma once

#include <cstdint>
#include <string>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/Capabilities.h"
#include "flumen/communication/NetworkInfoMonitorTypes.h"
#include "flumen/communication/NetworkInfoTypes.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::MobileDevice {

// The agent's state as the daemon reports it.
enum class DeviceState : std::int32_t { Unavailable = 100, Available = 200, Reserved = 300, Running = 400, Starting = 500 };
// The agent's log level: (level + 1) * 100.
enum class LogLevel : std::int32_t { Debug = 100, Info = 200, Warning = 300, Error = 400, Critical = 500 };
// The device's operating system.
enum class OsType : std::int32_t { iOS = 100, Android = 200, OSx = 300, Linux = 400, Windows = 500, Unknown = 900 };

using RPC::RemoteId;

struct Destroy : RPC::Command<void, RemoteId> {};
// Device identifier and the creating user's identity; answers the new endpoint's id.
struct Create : RPC::Creation<Destroy, std::string, std::string> {};
struct DeviceIdGet : RPC::Command<std::string, RemoteId> {};
struct AppVersionGet : RPC::Command<std::string, RemoteId> {};
struct StateGet : RPC::Command<DeviceState, RemoteId> {};
struct CapabilitiesGet : RPC::Command<CapabilityList, RemoteId> {};
struct Lock : RPC::Command<void, RemoteId, bool> {};
// The lock wanted, then the lock state expected; answers whether it changed.
struct TryLock : RPC::Command<bool, RemoteId, bool, bool> {};
struct LockGet : RPC::Command<bool, RemoteId> {};
struct LockOwnerGet : RPC::Command<std::string, RemoteId> {};
struct LockIsOwner : RPC::Command<bool, RemoteId> {};
struct LogGet : RPC::Command<std::string, RemoteId> {};
struct LogClear : RPC::Command<void, RemoteId> {};
struct LogLevelGet : RPC::Command<LogLevel, RemoteId> {};
struct LogLevelSet : RPC::Command<void, RemoteId, LogLevel> {};
struct GetHeartbeatInterval : RPC::Command<std::int64_t, RemoteId> {};
struct SetHeartbeatInterval : RPC::Command<void, RemoteId, std::int64_t> {};
struct GetHeartbeatCount : RPC::Command<std::int64_t, RemoteId> {};
struct GetHeartbeatLastTimestamp : RPC::Command<std::int64_t, RemoteId> {};
struct GetHeartbeatMaxFailCount : RPC::Command<std::int64_t, RemoteId> {};
struct SetHeartbeatMaxFailCount : RPC::Command<void, RemoteId, std::int64_t> {};
struct GetScenarioHeartbeatInterval : RPC::Command<std::int64_t, RemoteId> {};
struct SetScenarioHeartbeatInterval : RPC::Command<void, RemoteId, std::int64_t> {};
struct ScenarioDurationGet : RPC::Command<std::int64_t, RemoteId> {};
struct ScenarioDurationSet : RPC::Command<void, RemoteId, std::int64_t> {};
struct ClearResult : RPC::Command<void, RemoteId> {};

// The scenario steps, answered at the agent's heartbeat. Start answers the
// start time (daemon clock).
struct Prepare : RPC::Command<void, RemoteId> {};
struct Start : RPC::Command<std::int64_t, RemoteId> {};
struct Stop : RPC::Command<void, RemoteId> {};
struct GetResult : RPC::Command<void, RemoteId> {};

// The device's facts, asked of the agent on every call.
struct DeviceBatteryLevelGet : RPC::Command<std::int64_t, RemoteId> {};
struct DeviceOsTypeGet : RPC::Command<OsType, RemoteId> {};
struct DeviceOsVersionGet : RPC::Command<std::string, RemoteId> {};
struct DeviceTypeGet : RPC::Command<std::string, RemoteId> {};
struct DeviceGivenNameGet : RPC::Command<std::string, RemoteId> {};

// The network information, richest first.
struct NetworkInfoExtendGet : RPC::Command<NetworkInfoExt, RemoteId> {};
struct NetworkInfoGet : RPC::Command<NetworkInfo, RemoteId> {};
struct DeviceIPv4Get : RPC::Command<std::string, RemoteId> {};

// Network-information monitors: created on an endpoint, then addressed by their own id.
struct NetworkInfoMonitorDestroy : RPC::Command<void, RemoteId> {};
struct NetworkInfoMonitorCreate : RPC::Creation<NetworkInfoMonitorDestroy, RemoteId> {};
struct NetworkInfoMonitorHistoryGet : RPC::Command<NetworkInfoMonitorResultHistory, RemoteId> {};
struct NetworkInfoMonitorIntervalDurationGet : RPC::Command<std::int64_t, RemoteId> {};
struct NetworkInfoMonitorIntervalDurationSet : RPC::Command<void, RemoteId, std::int64_t> {};

}  // namespace Corvane::Communication::MobileDevice
