// The echo counters of one IPv6 echo session, made by its SessionInfoGet and
// owned by it; a refreshable result (single refresh or ResultsRefresh).
#pragma once

#include "flumen/communication/ICMPCommands.h"
#include "flumen/api/EchoSessionInfoImpl.h"
#include "flumen/api/ICMPv6EchoSession.h"
#include "flumen/api/Proxy.h"

namespace API {

class ICMPv6EchoSessionInfo
    : public EchoSessionInfoImpl<ICMPv6EchoSessionInfo,
                                 Corvane::Communication::ICMPv6::SessionInfo::GetCumulativeSnapshot,
                                 Corvane::Communication::ICMPv6::GetStats, ICMPv6EchoSession>,
      public proxy::Proxiable<ICMPv6EchoSessionInfo> {
public:
    // Fetches the first snapshot; its failure passes out.
    explicit ICMPv6EchoSessionInfo(ICMPv6EchoSession& session);
    ~ICMPv6EchoSessionInfo() override;
};

}  // namespace API
