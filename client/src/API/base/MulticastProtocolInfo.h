// The protocol-wide message counters of an IGMP or MLD host, made by the
// host's ProtocolInfoGet and owned by it; refreshable results.
#pragma once

#include <cstdint>

#include "flumen/communication/IGMPCommands.h"
#include "flumen/communication/MLDCommands.h"
#include "flumen/api/MulticastCountersImpl.h"
#include "flumen/api/Proxy.h"

namespace API {

class IGMPProtocol;
class MLDProtocol;

// Protocol-wide IGMP counters. The template arguments give MulticastCountersImpl the IGMP
// ProtocolInfo commands for creating, taking a cumulative snapshot and destroying. The getters
// read from whatever that base last fetched.
class IGMPProtocolInfo
    : public MulticastCountersImpl<IGMPProtocolInfo, Corvane::Communication::IGMP::ProtocolInfo::Create,
                                   Corvane::Communication::IGMP::ProtocolInfo::GetCumulativeSnapshot,
                                   Corvane::Communication::IGMP::ProtocolInfo::Destroy>,
      public proxy::Proxiable<IGMPProtocolInfo> {
public:
    // Sends "IGMP.ProtocolInfo.Create", then fetches the first snapshot.
    explicit IGMPProtocolInfo(IGMPProtocol& protocol);
    ~IGMPProtocolInfo() override;

    // Each getter passes Count the number that kIGMPProtocolCounters pairs with the same name, for
    // example 107 for RxVersion2Leaves.
    std::int64_t RxGet() const { return Count(100); }
    std::int64_t RxQueriesGet() const { return Count(101); }
    std::int64_t RxReportsGet() const { return Count(102); }
    std::int64_t RxVersion1QueriesGet() const { return Count(103); }
    std::int64_t RxVersion1ReportsGet() const { return Count(104); }
    std::int64_t RxVersion2QueriesGet() const { return Count(105); }
    std::int64_t RxVersion2ReportsGet() const { return Count(106); }
    std::int64_t RxVersion2LeavesGet() const { return Count(107); }
    std::int64_t RxVersion3QueriesGet() const { return Count(108); }
    std::int64_t RxVersion3ReportsGet() const { return Count(109); }
    std::int64_t TxGet() const { return Count(200); }
    std::int64_t TxReportsGet() const { return Count(201); }
    std::int64_t TxVersion1ReportsGet() const { return Count(202); }
    std::int64_t TxVersion2ReportsGet() const { return Count(203); }
    std::int64_t TxVersion2LeavesGet() const { return Count(204); }
    std::int64_t TxVersion3ReportsGet() const { return Count(205); }

    // The protocol given to the constructor, held by reference, so the protocol must outlive this
    // object.
    IGMPProtocol& GetIGMPProtocol() const { return protocol_; }

private:
    IGMPProtocol& protocol_;
};

// The MLD counterpart, built on the MLD ProtocolInfo commands. It has its own numbering and no
// query-version split on the sending side.
class MLDProtocolInfo
    : public MulticastCountersImpl<MLDProtocolInfo, Corvane::Communication::MLD::ProtocolInfo::Create,
                                   Corvane::Communication::MLD::ProtocolInfo::GetCumulativeSnapshot,
                                   Corvane::Communication::MLD::ProtocolInfo::Destroy>,
      public proxy::Proxiable<MLDProtocolInfo> {
public:
    // Sends "MLD.ProtocolInfo.Create", then fetches the first snapshot.
    explicit MLDProtocolInfo(MLDProtocol& protocol);
    ~MLDProtocolInfo() override;

    // As with IGMP, each getter uses the number that kMLDProtocolCounters pairs with its name, for
    // example 203 for TxVersion1ListenerDones.
    std::int64_t RxGet() const { return Count(100); }
    std::int64_t RxListenerQueriesGet() const { return Count(101); }
    std::int64_t RxListenerReportsGet() const { return Count(102); }
    std::int64_t RxVersion1ListenerQueriesGet() const { return Count(103); }
    std::int64_t RxVersion1ListenerReportsGet() const { return Count(104); }
    std::int64_t RxVersion1ListenerDonesGet() const { return Count(105); }
    std::int64_t RxVersion2ListenerQueriesGet() const { return Count(106); }
    std::int64_t RxVersion2ListenerReportsGet() const { return Count(107); }
    std::int64_t TxGet() const { return Count(200); }
    std::int64_t TxListenerReportsGet() const { return Count(201); }
    std::int64_t TxVersion1ListenerReportsGet() const { return Count(202); }
    std::int64_t TxVersion1ListenerDonesGet() const { return Count(203); }
    std::int64_t TxVersion2ListenerReportsGet() const { return Count(204); }

    // The protocol passed at construction; it must outlive this object.
    MLDProtocol& GetMLDProtocol() const { return protocol_; }

private:
    MLDProtocol& protocol_;
};

}  // namespace API
