// The commands of the ICMP and ICMPv6 echo sessions of a port. CreateSession
// addresses the port; every other command carries the session's id first.
// The two families have the same shapes, apart from the IP-level settings.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Detail {

// The four echo counters of a session, in their wire order.
struct EchoSnapshot {
    // The counters start at zero, so a default-built snapshot reads as no echo traffic in either
    // direction.
    std::int64_t rxEchoRequests = 0;
    std::int64_t rxEchoReplies = 0;
    std::int64_t txEchoRequests = 0;
    std::int64_t txEchoReplies = 0;

    // Ties references to the members in the order above for a reader or writer to go through; S
    // can be const or not, so one function serves both. A member left out of the tie is not
    // carried, though the defaulted operator== still compares it.
    template <class S>
    static auto fields(S& s) {
        return std::tie(s.rxEchoRequests, s.rxEchoReplies, s.txEchoRequests, s.txEchoReplies);
    }
    // Defaulted, so it compares all four members in declaration order, independent of fields().
    friend bool operator==(const EchoSnapshot&, const EchoSnapshot&) = default;
};

// A snapshot with the server's time stamp (nanoseconds).
struct EchoResult {
    std::int64_t timestamp = 0;
    EchoSnapshot counters;

    // The time stamp comes first, then the nested snapshot as a single entry.
    template <class S>
    static auto fields(S& s) {
        return std::tie(s.timestamp, s.counters);
    }
    friend bool operator==(const EchoResult&, const EchoResult&) = default;
};

}  // namespace Corvane::Communication::Detail

namespace Corvane::Communication::ICMPv4 {

using Snapshot = Detail::EchoSnapshot;
using ICMPv4Result = Detail::EchoResult;

struct DestroySession : RPC::Command<void, RPC::RemoteId> {};
// Takes the port id and one int32; the answer is the new session's id, and DestroySession is its
// paired teardown.
struct CreateSession : RPC::Creation<DestroySession, RPC::RemoteId, std::int32_t> {};
struct SetDestinationIP : RPC::Command<void, RPC::RemoteId, std::string> {};
struct SetDataSize : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetTTL : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetTypeOfService : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetEchoLoopInterval : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct SetEchoLoopCount : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct SendEchoRequest : RPC::Command<void, RPC::RemoteId> {};
struct ClearStats : RPC::Command<void, RPC::RemoteId> {};
struct StartEchoLoop : RPC::Command<void, RPC::RemoteId> {};
struct StopEchoLoop : RPC::Command<void, RPC::RemoteId> {};
// Answers the bare four counters; SessionInfo::GetCumulativeSnapshot below answers the same
// counter type together with the server's time stamp.
struct GetStats : RPC::Command<Snapshot, RPC::RemoteId> {};

namespace SessionInfo {
struct GetCumulativeSnapshot : RPC::Command<ICMPv4Result, RPC::RemoteId> {};
}  // namespace SessionInfo

}  // namespace Corvane::Communication::ICMPv4

namespace Corvane::Communication::ICMPv6 {

using Snapshot = Detail::EchoSnapshot;
using ICMPv6Result = Detail::EchoResult;

struct DestroySession : RPC::Command<void, RPC::RemoteId> {};
struct CreateSession : RPC::Creation<DestroySession, RPC::RemoteId, std::int32_t> {};
struct SetDestinationIP : RPC::Command<void, RPC::RemoteId, std::string> {};
struct SetDataSize : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetHopLimit : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetTrafficClass : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetEchoLoopInterval : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct SetEchoLoopCount : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct SendEchoRequest : RPC::Command<void, RPC::RemoteId> {};
struct ClearStats : RPC::Command<void, RPC::RemoteId> {};
struct StartEchoLoop : RPC::Command<void, RPC::RemoteId> {};
struct StopEchoLoop : RPC::Command<void, RPC::RemoteId> {};
// ICMPv6's Snapshot and Result alias the same Detail structs as ICMPv4's, so the two families'
// results are one type and cannot be told apart by overloading.
struct GetStats : RPC::Command<Snapshot, RPC::RemoteId> {};

namespace SessionInfo {
struct GetCumulativeSnapshot : RPC::Command<ICMPv6Result, RPC::RemoteId> {};
}  // namespace SessionInfo

}  // namespace Corvane::Communication::ICMPv6
