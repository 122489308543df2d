// The commands of the two latency analysers of a port or a wireless endpoint:
// basic latency ("Latency.Basic.*") and latency distribution
// ("Latency.Tracker.*"). Both share the vocabulary of a receiver that reads a
// time-stamp tag; each command carries the analyser's id first, except Create,
// which carries the port's (or endpoint's) id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/LatencyBasicTypes.h"
#include "flumen/communication/LatencyTrackerTypes.h"
#include "flumen/communication/PacketTagSupport.h"
#include "flumen/communication/RangedValue.h"
#include "flumen/rpc/RemoteId.h"

// What both analysers understand; Result and History name the records of
// the analyser's counters.
#define FLUMEN_LATENCY_ANALYSER_COMMANDS(Result, History)                                           \
    struct Destroy : RPC::Command<void, RPC::RemoteId> {};                                          \
    struct Create : RPC::Creation<Destroy, RPC::RemoteId> {};                                       \
    /* A BPF expression, compiled by the server. */                                                 \
    struct SetFilter : RPC::Command<void, RPC::RemoteId, std::string> {};                           \
    struct SetTagFormat : RPC::Command<void, RPC::RemoteId, packet::TagFormat> {};                  \
    struct SetTagMetrics : RPC::Command<void, RPC::RemoteId, packet::TagMetrics> {};                \
    /* Bytes counted back from the end of the frame, as the bits of an unsigned 32-bit value. */    \
    struct SetTagPosition : RPC::Command<void, RPC::RemoteId, std::int32_t> {};                     \
    struct SetDefaultTagFormat : RPC::Command<void, RPC::RemoteId> {};                              \
    struct SetDefaultTagMetrics : RPC::Command<void, RPC::RemoteId> {};                             \
    struct SetDefaultTagPosition : RPC::Command<void, RPC::RemoteId> {};                            \
    struct GetTagFormat : RPC::Command<packet::TagFormat, RPC::RemoteId> {};                        \
    struct GetTagMetrics : RPC::Command<packet::TagMetrics, RPC::RemoteId> {};                      \
    struct GetTagPosition : RPC::Command<std::int32_t, RPC::RemoteId> {};                           \
    /* The filters of an endpoint's analyser (source address, UDP ports) and its duration (ns). */  \
    struct GetFilterSourceAddress : RPC::Command<std::string, RPC::RemoteId> {};                    \
    struct SetFilterSourceAddress : RPC::Command<void, RPC::RemoteId, std::string> {};              \
    struct GetFilterSourceUdpPort : RPC::Command<PositiveInt32, RPC::RemoteId> {};                  \
    struct SetFilterSourceUdpPort : RPC::Command<void, RPC::RemoteId, PositiveInt32> {};            \
    struct GetFilterDestinationUdpPort : RPC::Command<PositiveInt32, RPC::RemoteId> {};             \
    struct SetFilterDestinationUdpPort : RPC::Command<void, RPC::RemoteId, PositiveInt32> {};       \
    struct GetDuration : RPC::Command<PositiveInt64, RPC::RemoteId> {};                             \
    struct SetDuration : RPC::Command<void, RPC::RemoteId, PositiveInt64> {};                       \
    /* The counters now, and the sampled history with its settings (ns, samples). */                \
    struct GetCounters : RPC::Command<Result, RPC::RemoteId> {};                                    \
    struct GetHistoryCounters : RPC::Command<History, RPC::RemoteId> {};                            \
    struct GetIntervalDuration : RPC::Command<std::int64_t, RPC::RemoteId> {};                      \
    struct SetIntervalDuration : RPC::Command<void, RPC::RemoteId, std::int64_t> {};                \
    struct GetIntervalBufferLength : RPC::Command<std::int64_t, RPC::RemoteId> {};                  \
    struct SetIntervalBufferLength : RPC::Command<void, RPC::RemoteId, std::int64_t> {};

namespace Corvane::Communication::Latency::Basic {

FLUMEN_LATENCY_ANALYSER_COMMANDS(Result, History)
// Zeroes the counters.
struct ClearCounters : RPC::Command<void, RPC::RemoteId> {};

}  // namespace Corvane::Communication::Latency::Basic

namespace Corvane::Communication::Latency::Tracker {

FLUMEN_LATENCY_ANALYSER_COMMANDS(Result, ResultHistory)
// Zeroes the counters and the buckets.
struct Reset : RPC::Command<void, RPC::RemoteId> {};
// The range [minimum, maximum) in nanoseconds, as a list of the two.
struct GetRange : RPC::Command<std::vector<std::int64_t>, RPC::RemoteId> {};
struct SetRange : RPC::Command<void, RPC::RemoteId, std::int64_t, std::int64_t> {};
// Nanoseconds.
struct GetBucketWidth : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct GetBucketCount : RPC::Command<std::int32_t, RPC::RemoteId> {};

}  // namespace Corvane::Communication::Latency::Tracker

#undef FLUMEN_LATENCY_ANALYSER_COMMANDS

// Each analyser's shared commands under one name, for code written once for both.
#define FLUMEN_LATENCY_VOCABULARY(Ns)                                     \
    using Create = Ns::Create;                                            \
    using Destroy = Ns::Destroy;                                          \
    using SetFilter = Ns::SetFilter;                                      \
    using SetTagFormat = Ns::SetTagFormat;                                \
    using SetTagMetrics = Ns::SetTagMetrics;                              \
    using SetTagPosition = Ns::SetTagPosition;                            \
    using SetDefaultTagFormat = Ns::SetDefaultTagFormat;                  \
    using SetDefaultTagMetrics = Ns::SetDefaultTagMetrics;                \
    using SetDefaultTagPosition = Ns::SetDefaultTagPosition;              \
    using GetTagFormat = Ns::GetTagFormat;                                \
    using GetTagMetrics = Ns::GetTagMetrics;                              \
    using GetTagPosition = Ns::GetTagPosition;                            \
    using GetFilterSourceAddress = Ns::GetFilterSourceAddress;            \
    using SetFilterSourceAddress = Ns::SetFilterSourceAddress;            \
    using GetFilterSourceUdpPort = Ns::GetFilterSourceUdpPort;            \
    using SetFilterSourceUdpPort = Ns::SetFilterSourceUdpPort;            \
    using GetFilterDestinationUdpPort = Ns::GetFilterDestinationUdpPort;  \
    using SetFilterDestinationUdpPort = Ns::SetFilterDestinationUdpPort;  \
    using GetDuration = Ns::GetDuration;                                  \
    using SetDuration = Ns::SetDuration;                                  \
    using GetCounters = Ns::GetCounters;                                  \
    using GetHistoryCounters = Ns::GetHistoryCounters;                    \
    using GetIntervalDuration = Ns::GetIntervalDuration;                  \
    using SetIntervalDuration = Ns::SetIntervalDuration;                  \
    using GetIntervalBufferLength = Ns::GetIntervalBufferLength;          \
    using SetIntervalBufferLength = Ns::SetIntervalBufferLength;

namespace Corvane::Communication::Latency {

struct BasicCommands {
    FLUMEN_LATENCY_VOCABULARY(Basic)
};
struct TrackerCommands {
    FLUMEN_LATENCY_VOCABULARY(Tracker)
};

}  // namespace Corvane::Communication::Latency

#undef FLUMEN_LATENCY_VOCABULARY
