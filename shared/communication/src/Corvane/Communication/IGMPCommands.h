// The commands of a port's IGMP host, its member sessions and their
// schedules. Create addresses the IPv4 stack; CreateSession the host; every
// other command carries its object's id first. Addresses travel as
// dotted-decimal texts, versions and filter modes as 32-bit integers.
#pragma once

#include <cstdint>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/AddressSupport.h"
#include "flumen/communication/MulticastCounterTypes.h"
#include "flumen/rpc/RemoteId.h"
#include "flumen/communication/ScheduleCommands.h"

namespace Corvane::Communication::IGMP {

enum class Version : std::uint8_t { V1 = 1, V2 = 2, V3 = 3 };
enum class FilterMode : std::uint8_t { Exclude = 0, Include = 1 };

struct Destroy : RPC::Command<void, RPC::RemoteId> {};
// (IPv4 stack id) -> the host's id.
struct Create : RPC::Creation<Destroy, RPC::RemoteId> {};
struct DestroySession : RPC::Command<void, RPC::RemoteId> {};
// (host id, version, group) -> the session's id.
struct CreateSession : RPC::Creation<DestroySession, RPC::RemoteId, std::int32_t, IPv4Address> {};
struct Join : RPC::Command<void, RPC::RemoteId> {};
struct Leave : RPC::Command<void, RPC::RemoteId> {};
// (session id, filter mode, sources)
struct IPMulticastListen : RPC::Command<void, RPC::RemoteId, std::int32_t, std::vector<IPv4Address>> {};

// (session id) -> the schedule's id.
struct CreateJoinSchedule : RPC::Creation<Communication::Schedule::Destroy, RPC::RemoteId> {};
struct CreateLeaveSchedule : RPC::Creation<Communication::Schedule::Destroy, RPC::RemoteId> {};
struct CreateIPMulticastListenSchedule : RPC::Creation<Communication::Schedule::Destroy, RPC::RemoteId> {};

namespace Schedule {
struct SetFilterMode : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetSourceList : RPC::Command<void, RPC::RemoteId, std::vector<IPv4Address>> {};
}  // namespace Schedule

// The protocol-wide counters: (host id) -> the counters' id.
namespace ProtocolInfo {
using Result = Multicast::Result;
struct Destroy : RPC::Command<void, RPC::RemoteId> {};
struct Create : RPC::Creation<Destroy, RPC::RemoteId> {};
struct GetCumulativeSnapshot : RPC::Command<Result, RPC::RemoteId> {};
}  // namespace ProtocolInfo

// A session's counters: (session id) -> the counters' id.
namespace SessionInfo {
using Result = Multicast::Result;
struct Destroy : RPC::Command<void, RPC::RemoteId> {};
struct CreateMemberInfo : RPC::Creation<Destroy, RPC::RemoteId> {};
struct GetCumulativeSnapshot : RPC::Command<Result, RPC::RemoteId> {};
}  // namespace SessionInfo

}  // namespace Corvane::Communication::IGMP
