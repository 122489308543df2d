// The commands of a port's DHCPv4 client and of its session information.
// Create addresses the port; every other command carries the client's (or
// the session information's) id first. Neither object has a destroy command:
// both end with the port.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/DHCPTypes.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::DHCPv4 {

// (port id) -> the client's id.
struct Create : RPC::Creation<RPC::NoDestroy, RPC::RemoteId> {};

// Answers when the exchange has ended; DHCPFailed when it did not succeed.
struct Perform : RPC::Command<void, RPC::RemoteId> {};
struct Release : RPC::Command<void, RPC::RemoteId> {};

struct GetRetransmissionPolicy : RPC::Command<RetransmissionPolicy, RPC::RemoteId> {};
struct SetRetransmissionPolicy : RPC::Command<void, RPC::RemoteId, RetransmissionPolicy> {};
struct GetBroadcastFlag : RPC::Command<bool, RPC::RemoteId> {};
struct SetBroadcastFlag : RPC::Command<void, RPC::RemoteId, bool> {};
struct GetReleaseEnabled : RPC::Command<bool, RPC::RemoteId> {};
struct SetReleaseEnabled : RPC::Command<void, RPC::RemoteId, bool> {};
// Nanoseconds.
struct GetInitialDiscoverTimeout : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetInitialDiscoverTimeout : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct GetMaximumDiscoverRetries : RPC::Command<std::int32_t, RPC::RemoteId> {};
struct SetMaximumDiscoverRetries : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct GetInitialRequestTimeout : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetInitialRequestTimeout : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct GetMaximumRequestRetries : RPC::Command<std::int32_t, RPC::RemoteId> {};
struct SetMaximumRequestRetries : RPC::Command<void, RPC::RemoteId, std::int32_t> {};

namespace SessionInfo {

// (client id) -> the session information's id.
struct CreateSessionInfo : RPC::Creation<RPC::NoDestroy, RPC::RemoteId> {};
// -> (time stamp in ns, counters by name)
struct GetCurrentStats : RPC::Command<std::pair<std::int64_t, std::map<std::string, std::int64_t>>, RPC::RemoteId> {};
struct GetSiAddr : RPC::Command<std::string, RPC::RemoteId> {};
struct GetGiAddr : RPC::Command<std::string, RPC::RemoteId> {};
struct GetDHCPServerAddr : RPC::Command<std::string, RPC::RemoteId> {};
// Nanoseconds.
struct GetLeaseTime : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct GetTransactionID : RPC::Command<std::int32_t, RPC::RemoteId> {};
// Option number -> value.
struct GetDHCPOptions : RPC::Command<std::map<std::int64_t, std::string>, RPC::RemoteId> {};

}  // namespace SessionInfo

}  // namespace Corvane::Communication::DHCPv4
