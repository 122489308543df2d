/*
 * Builds the IPv4 echo counters on the shared echo-info template, with a notice for servers that
 * only know the older statistics command.
 */
#include "flumen/api/ICMPEchoSessionInfo.h"

namespace API {

ICMPEchoSessionInfo::ICMPEchoSessionInfo(ICMPEchoSession& session)
    : EchoSessionInfoImpl(session,
                          "Using a pre 2.3.x call command to update the ICMPv4 session statistics.  Please update "
                          "your server.") {
    // The first snapshot is fetched here, so a new object always holds data.
    RefreshImpl();
}

ICMPEchoSessionInfo::~ICMPEchoSessionInfo() = default;

}  // namespace API
