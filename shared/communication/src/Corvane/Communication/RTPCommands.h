// The commands of an RTP session on a port. Create addresses the port; every
// other command carries the session's id first. There is no destroy command:
// the session ends with its port.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/RTPTypes.h"
#include "flumen/communication/SecretBytes.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::RTP {

// (port id) -> the new session's id.
struct Create : RPC::Creation<RPC::NoDestroy, RPC::RemoteId> {};

struct StartInbound : RPC::Command<void, RPC::RemoteId> {};
struct StopInbound : RPC::Command<void, RPC::RemoteId> {};
struct StartOutbound : RPC::Command<void, RPC::RemoteId> {};

struct SetRemoteAddress : RPC::Command<void, RPC::RemoteId, std::string> {};
struct SetRemotePort : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetLocalPort : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
// The 32-bit SSRC, widened without sign.
struct SetLocalSSRC : RPC::Command<void, RPC::RemoteId, std::int64_t> {};

struct SetOutboundInterPacketGap : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct SetOutboundMinimumPacketSize : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetOutboundSecret : RPC::Command<void, RPC::RemoteId, SecretBytes> {};
struct SetOutboundPad : RPC::Command<void, RPC::RemoteId, SecretBytes> {};
struct SetOutboundEncryptionProtocol : RPC::Command<void, RPC::RemoteId, EncryptionProtocol> {};
struct SetOutboundAuthenticationProtocol : RPC::Command<void, RPC::RemoteId, AuthenticationProtocol> {};
struct SetOutboundLossFraction : RPC::Command<void, RPC::RemoteId, double> {};
// The whole list of contributing sources.
struct SetOutboundContributingSources : RPC::Command<void, RPC::RemoteId, std::vector<std::int64_t>> {};
struct SetOutboundInitialTimeStamp : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct SetOutboundPayloadBlock : RPC::Command<void, RPC::RemoteId, std::vector<PayloadBlock>> {};
struct SetOutboundForceWrongMac : RPC::Command<void, RPC::RemoteId, bool> {};

struct SetInboundTimeStampUnits : RPC::Command<void, RPC::RemoteId, double> {};
struct SetInboundSecret : RPC::Command<void, RPC::RemoteId, SecretBytes> {};
struct SetInboundPad : RPC::Command<void, RPC::RemoteId, SecretBytes> {};
struct SetInboundEncryptionProtocol : RPC::Command<void, RPC::RemoteId, EncryptionProtocol> {};
struct SetInboundAuthenticationProtocol : RPC::Command<void, RPC::RemoteId, AuthenticationProtocol> {};
struct SetInboundPayloadBufferSize : RPC::Command<void, RPC::RemoteId, std::int32_t> {};

// (session, count) -> the last packets received, oldest first.
struct GetLastPackets : RPC::Command<std::vector<PacketInfo>, RPC::RemoteId, std::int32_t> {};

// One counter map per remote source.
struct GetInboundResults : RPC::Command<std::vector<InboundResult>, RPC::RemoteId> {};
struct GetOutboundResult : RPC::Command<OutboundResult, RPC::RemoteId> {};

}  // namespace Corvane::Communication::RTP
