// The commands of an RTCP session on a port. Create addresses the port; every
// other command carries the session's id first. There is no destroy command:
// the session ends with its port.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/RTCPTypes.h"
#include "flumen/communication/SecretBytes.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::RTCP {

// (port id) -> the new session's id.
struct Create : RPC::Creation<RPC::NoDestroy, RPC::RemoteId> {};

// The remote address is sent as a text, and the remote port (next line) as a 32-bit integer.
struct SetRemoteIP : RPC::Command<void, RPC::RemoteId, std::string> {};
struct SetRemotePort : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
// Begins sending reports from this session; it takes nothing but the session id.
struct StartOutbound : RPC::Command<void, RPC::RemoteId> {};
// (session, RTP session it reports on)
struct WatchRTPSession : RPC::Command<void, RPC::RemoteId, RPC::RemoteId> {};

// The local side of the session: its port and its SSRC, the latter carried in 64 bits like the
// ssrc fields of the received records.
struct SetLocalPort : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetLocalSSRC : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
// Report timing and bandwidth settings, each passed on as one number; the control traffic share is
// the only one sent as a double.
struct SetPacketizationPeriod : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetSessionBandwidth : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetTimestampUnit : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetControlTrafficFrag : RPC::Command<void, RPC::RemoteId, double> {};

// The local source description items, one text each, matching the cname to note fields that
// InboundResult reads from the peer's reports.
struct SetSDESCName : RPC::Command<void, RPC::RemoteId, std::string> {};
struct SetSDESName : RPC::Command<void, RPC::RemoteId, std::string> {};
struct SetSDESEmail : RPC::Command<void, RPC::RemoteId, std::string> {};
struct SetSDESPhone : RPC::Command<void, RPC::RemoteId, std::string> {};
struct SetSDESLoc : RPC::Command<void, RPC::RemoteId, std::string> {};
struct SetSDESTool : RPC::Command<void, RPC::RemoteId, std::string> {};
struct SetSDESNote : RPC::Command<void, RPC::RemoteId, std::string> {};

// Whether each item above goes into outgoing reports, sent as a bool, unlike the INT32 flags
// further down.
struct SetSDESSendCName : RPC::Command<void, RPC::RemoteId, bool> {};
struct SetSDESSendName : RPC::Command<void, RPC::RemoteId, bool> {};
struct SetSDESSendEmail : RPC::Command<void, RPC::RemoteId, bool> {};
struct SetSDESSendPhone : RPC::Command<void, RPC::RemoteId, bool> {};
struct SetSDESSendLoc : RPC::Command<void, RPC::RemoteId, bool> {};
struct SetSDESSendNote : RPC::Command<void, RPC::RemoteId, bool> {};
struct SetSDESSendTool : RPC::Command<void, RPC::RemoteId, bool> {};

// Key material per direction; SecretBytes sends the bytes unchanged and prints them only as
// "********".
struct SetInboundSecret : RPC::Command<void, RPC::RemoteId, SecretBytes> {};
struct SetInboundPad : RPC::Command<void, RPC::RemoteId, SecretBytes> {};
struct SetOutboundSecret : RPC::Command<void, RPC::RemoteId, SecretBytes> {};
struct SetOutboundPad : RPC::Command<void, RPC::RemoteId, SecretBytes> {};

// The protocol enums have no named values, so any number the server uses is passed by casting.
struct SetInboundEncryptionProtocol : RPC::Command<void, RPC::RemoteId, EncryptionProtocol> {};
struct SetOutboundEncryptionProtocol : RPC::Command<void, RPC::RemoteId, EncryptionProtocol> {};
struct SetInboundAuthenticationProtocol : RPC::Command<void, RPC::RemoteId, AuthenticationProtocol> {};
struct SetOutboundAuthenticationProtocol : RPC::Command<void, RPC::RemoteId, AuthenticationProtocol> {};

struct SetMinRtcpPacketSize : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
// The flags travel as INT32 0 or 1.
struct SetWrongRtcpMacBytes : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetDisableRtcpReports : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetDisableRtcpBye : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct SetEnableRtcpXr : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
// The whole list of sequence numbers goes in one command, each as INT32.
struct SetSequenceNumbers : RPC::Command<void, RPC::RemoteId, std::vector<std::int32_t>> {};

// The capture id is read for the inbound side and set for the outbound side, as INT64.
struct GetInboundCaptureId : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetOutboundCaptureId : RPC::Command<void, RPC::RemoteId, std::int64_t> {};

// The reports received since the last call, oldest first.
struct GetInboundResults : RPC::Command<std::vector<InboundResult>, RPC::RemoteId> {};
// One record, not a list: the count of RTCP packets sent.
struct GetOutboundResult : RPC::Command<OutboundResult, RPC::RemoteId> {};

}  // namespace Corvane::Communication::RTCP
