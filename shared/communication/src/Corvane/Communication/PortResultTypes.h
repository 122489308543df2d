// A port's receive counters as the server reports them, and the commands that
// fetch them and set up the server's sampling.
//
// A sample is LIST [unicast map, broadcast map] of Trigger counter maps; the
// counters of all frames are derived by the client. A missing map reads as
// empty.
#pragma once

#include <cstdint>
#include <tuple>

#include "flumen/rpc/Commands.h"
#include "flumen/communication/CounterRecords.h"
#include "flumen/communication/TriggerTypes.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Port {

using CounterId = Trigger::CounterId;
using CounterMap = Trigger::CounterMap;

struct Snapshot {
    CounterMap unicast;
    CounterMap broadcast;

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.unicast, s.broadcast);
    }
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// LIST [INT64 refresh time stamp, Snapshot].
using Result = CounterSnapshot<Snapshot>;
// LIST [INT64 refresh time stamp, LIST of interval Snapshots, LIST of cumulative Snapshots].
using History = CounterHistory<Snapshot>;

struct GetCounters : RPC::Command<Result, RPC::RemoteId> {};
struct GetHistoryCounters : RPC::Command<History, RPC::RemoteId> {};
// The sampling interval in nanoseconds and the number of samples the server keeps.
struct GetIntervalDuration : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetIntervalDuration : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct GetIntervalCount : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetIntervalCount : RPC::Command<void, RPC::RemoteId, std::int64_t> {};

}  // namespace Corvane::Communication::Port
