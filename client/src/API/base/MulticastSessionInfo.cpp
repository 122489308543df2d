/*
 * Pairs each IGMP member-session and MLD listener-session counter number with its name, and builds
 * the session info objects on those tables. Each constructor passes MulticastCountersImpl the
 * session, the class name and the family's table. Unlike the protocol info classes, these keep no
 * reference to their session.
 */
#include "flumen/api/MulticastSessionInfo.h"

#include "flumen/api/IGMPMemberSession.h"
#include "flumen/api/MLDListenerSession.h"

namespace API {

namespace {

// Nine IGMP session counters: the 100s are received and the 200s sent.
constexpr MulticastCounterName kIGMPSessionCounters[] = {
    {100, "Rx"},          {101, "RxQueries"},         {102, "RxVersion1Reports"},
    {103, "RxVersion2Reports"}, {200, "Tx"},          {201, "TxVersion1Reports"},
    {202, "TxVersion2Reports"}, {203, "TxVersion2Leaves"}, {204, "TxVersion3Reports"},
};

// Seven MLD session counters, numbered the same way.
constexpr MulticastCounterName kMLDSessionCounters[] = {
    {100, "Rx"}, {101, "RxListenerQueries"}, {102, "RxVersion1ListenerReports"}, {200, "Tx"},
    {201, "TxVersion1ListenerReports"}, {202, "TxVersion1ListenerDones"}, {203, "TxVersion2ListenerReports"},
};

}  // namespace

IGMPMemberSessionInfo::IGMPMemberSessionInfo(IGMPMemberSession& session)
    : MulticastCountersImpl(session, "IGMPMemberSessionInfo", kIGMPSessionCounters) {}

IGMPMemberSessionInfo::~IGMPMemberSessionInfo() = default;

MLDMulticastListenerSessionInfo::MLDMulticastListenerSessionInfo(MLDMulticastListenerSession& session)
    : MulticastCountersImpl(session, "MLDMulticastListenerSessionInfo", kMLDSessionCounters) {}

MLDMulticastListenerSessionInfo::~MLDMulticastListenerSessionInfo() = default;

}  // namespace API
