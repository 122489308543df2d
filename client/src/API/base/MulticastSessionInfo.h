// The message counters of one IGMP member session or MLD listener session,
// made by the session's SessionInfoGet and owned by it; refreshable results.
#pragma once

#include <cstdint>

#include "flumen/communication/IGMPCommands.h"
#include "flumen/communication/MLDCommands.h"
#include "flumen/api/MulticastCountersImpl.h"
#include "flumen/api/Proxy.h"

namespace API {

class IGMPMemberSession;
class MLDMulticastListenerSession;

// Counters of one IGMP member session. They are built on the IGMP SessionInfo commands
// CreateMemberInfo, GetCumulativeSnapshot and Destroy, and each value is read from the last
// snapshot the base fetched.
class IGMPMemberSessionInfo
    : public MulticastCountersImpl<IGMPMemberSessionInfo, Corvane::Communication::IGMP::SessionInfo::CreateMemberInfo,
                                   Corvane::Communication::IGMP::SessionInfo::GetCumulativeSnapshot,
                                   Corvane::Communication::IGMP::SessionInfo::Destroy>,
      public proxy::Proxiable<IGMPMemberSessionInfo> {
public:
    // Sends "IGMP.SessionInfo.CreateMemberInfo", then fetches the first snapshot.
    explicit IGMPMemberSessionInfo(IGMPMemberSession& session);
    ~IGMPMemberSessionInfo() override;

    // Each getter uses the number that kIGMPSessionCounters pairs with its name, for example 203
    // for TxVersion2Leaves.
    std::int64_t RxGet() const { return Count(100); }
    std::int64_t RxQueriesGet() const { return Count(101); }
    std::int64_t RxVersion1ReportsGet() const { return Count(102); }
    std::int64_t RxVersion2ReportsGet() const { return Count(103); }
    std::int64_t TxGet() const { return Count(200); }
    std::int64_t TxVersion1ReportsGet() const { return Count(201); }
    std::int64_t TxVersion2ReportsGet() const { return Count(202); }
    std::int64_t TxVersion2LeavesGet() const { return Count(203); }
    std::int64_t TxVersion3ReportsGet() const { return Count(204); }
};

// Counters of one MLD listener session. They are built on the MLD SessionInfo commands
// CreateSessionInfo, GetCumulativeSnapshot and Destroy, and read from the last fetched snapshot.
class MLDMulticastListenerSessionInfo
    : public MulticastCountersImpl<MLDMulticastListenerSessionInfo,
                                   Corvane::Communication::MLD::SessionInfo::CreateSessionInfo,
                                   Corvane::Communication::MLD::SessionInfo::GetCumulativeSnapshot,
                                   Corvane::Communication::MLD::SessionInfo::Destroy>,
      public proxy::Proxiable<MLDMulticastListenerSessionInfo> {
public:
    // Sends "MLD.SessionInfo.CreateSessionInfo", then fetches the first snapshot.
    explicit MLDMulticastListenerSessionInfo(MLDMulticastListenerSession& session);
    ~MLDMulticastListenerSessionInfo() override;

    // Each getter uses the number that kMLDSessionCounters pairs with its name, for example 202
    // for TxVersion1ListenerDones.
    std::int64_t RxGet() const { return Count(100); }
    std::int64_t RxListenerQueriesGet() const { return Count(101); }
    std::int64_t RxVersion1ListenerReportsGet() const { return Count(102); }
    std::int64_t TxGet() const { return Count(200); }
    std::int64_t TxVersion1ListenerReportsGet() const { return Count(201); }
    std::int64_t TxVersion1ListenerDonesGet() const { return Count(202); }
    std::int64_t TxVersion2ListenerReportsGet() const { return Count(203); }
};

}  // namespace API
