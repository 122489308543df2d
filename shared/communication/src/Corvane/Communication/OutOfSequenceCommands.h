// The commands of an out-of-sequence analyser: it reads the sequence-number
// tag of the frames its port receives that pass its filter. Create addresses
// the port; every other command carries the analyser's id first.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/OutOfSequenceTypes.h"
#include "flumen/communication/PacketTagSupport.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::OutOfSequence {

struct Destroy : RPC::Command<void, RPC::RemoteId> {};
// (port id) -> the new analyser's id.
struct Create : RPC::Creation<Destroy, RPC::RemoteId> {};
struct SetFilter : RPC::Command<void, RPC::RemoteId, std::string> {};
struct ClearCounters : RPC::Command<void, RPC::RemoteId> {};

// How and where the analyser reads the tag; the position travels as the bits
// of an unsigned 32-bit value.
struct SetTagFormat : RPC::Command<void, RPC::RemoteId, packet::TagFormat> {};
struct SetTagMetrics : RPC::Command<void, RPC::RemoteId, packet::TagMetrics> {};
struct SetTagPosition : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetDefaultTagFormat : RPC::Command<void, RPC::RemoteId> {};
struct SetDefaultTagMetrics : RPC::Command<void, RPC::RemoteId> {};
struct SetDefaultTagPosition : RPC::Command<void, RPC::RemoteId> {};
struct GetTagFormat : RPC::Command<packet::TagFormat, RPC::RemoteId> {};
struct GetTagMetrics : RPC::Command<packet::TagMetrics, RPC::RemoteId> {};
struct GetTagPosition : RPC::Command<std::int32_t, RPC::RemoteId> {};

struct GetCounters : RPC::Command<Result, RPC::RemoteId> {};
struct GetHistoryCounters : RPC::Command<History, RPC::RemoteId> {};
struct GetIntervalDuration : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetIntervalDuration : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct GetIntervalBufferLength : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetIntervalBufferLength : RPC::Command<void, RPC::RemoteId, std::int64_t> {};

}  // namespace Corvane::Communication::OutOfSequence
