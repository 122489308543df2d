/*
 * Builds the IPv6 echo counters on the shared echo-info template, with a notice for servers that
 * only know the older statistics command.
 */
#include "flumen/api/ICMPv6EchoSessionInfo.h"

namespace API {

ICMPv6EchoSessionInfo::ICMPv6EchoSessionInfo(ICMPv6EchoSession& session)
    : EchoSessionInfoImpl(session,
                          "Using a pre 2.3.x call command to update the ICMPv6 session statistics.  Please update "
                          "your server.") {
    // The first snapshot is fetched here; a failure passes out of the constructor.
    RefreshImpl();
}

ICMPv6EchoSessionInfo::~ICMPv6EchoSessionInfo() = default;

}  // namespace API
