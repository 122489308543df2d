// The PPP link of a PPPoE client. CreateOnTopOfPPPoE addresses the client and
// answers the link's id; the authentication and control protocol commands
// carry that id first. The PAP password and the CHAP secret travel as
// SecretBytes, so no log line shows them.
#pragma once

#include <string>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/SecretBytes.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::PPP {

// (PPPoE client id) -> the link's id.
struct CreateOnTopOfPPPoE : RPC::Creation<RPC::NoDestroy, RPC::RemoteId> {};

namespace PAP {
// (link id, peer id, password)
struct SetConfig : RPC::Command<void, RPC::RemoteId, std::string, SecretBytes> {};
}  // namespace PAP

namespace CHAP {
struct SetSecret : RPC::Command<void, RPC::RemoteId, SecretBytes> {};
}  // namespace CHAP

// Addresses and interface identifiers travel as text.
namespace IPv4CP {
struct GetLocalIPAddress : RPC::Command<std::string, RPC::RemoteId> {};
struct SetLocalIPAddress : RPC::Command<void, RPC::RemoteId, std::string> {};
struct GetRemoteIPAddress : RPC::Command<std::string, RPC::RemoteId> {};
struct SetLocalIPAddressPeerProvided : RPC::Command<void, RPC::RemoteId> {};
struct Open : RPC::Command<void, RPC::RemoteId> {};
struct Close : RPC::Command<void, RPC::RemoteId> {};
}  // namespace IPv4CP

namespace IPv6CP {
struct Open : RPC::Command<void, RPC::RemoteId> {};
struct Close : RPC::Command<void, RPC::RemoteId> {};
struct GetLocalInterfaceId : RPC::Command<std::string, RPC::RemoteId> {};
struct GetRemoteInterfaceId : RPC::Command<std::string, RPC::RemoteId> {};
}  // namespace IPv6CP

}  // namespace Corvane::Communication::PPP
