// The echo counters of one IPv4 echo session, made by its SessionInfoGet and
// owned by it; a refreshable result (single refresh or ResultsRefresh).
#pragma once

#include "flumen/communication/ICMPCommands.h"
#include "flumen/api/EchoSessionInfoImpl.h"
#include "flumen/api/ICMPEchoSession.h"
#include "flumen/api/Proxy.h"

namespace API {

class ICMPEchoSessionInfo
    : public EchoSessionInfoImpl<ICMPEchoSessionInfo, Corvane::Communication::ICMPv4::SessionInfo::GetCumulativeSnapshot,
                                 Corvane::Communication::ICMPv4::GetStats, ICMPEchoSession>,
      public proxy::Proxiable<ICMPEchoSessionInfo> {
public:
    // Fetches the first snapshot; its failure passes out.
    explicit ICMPEchoSessionInfo(ICMPEchoSession& session);
    ~ICMPEchoSessionInfo() override;
};

}  // namespace API
