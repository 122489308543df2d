/*
 * Pairs each IGMP and each MLD protocol counter number with its name, and builds the two protocol
 * info objects on those tables. Each constructor passes MulticastCountersImpl the protocol, the
 * class name and the family's table. It also keeps the protocol reference that GetIGMPProtocol or
 * GetMLDProtocol returns.
 */
#include "flumen/api/MulticastProtocolInfo.h"

#include "flumen/api/IGMPProtocol.h"
#include "flumen/api/MLDProtocol.h"

namespace API {

namespace {

// Sixteen IGMP counters: the 100s are received messages and the 200s are sent ones. Each number
// matches the getter of the same name in the header.
constexpr MulticastCounterName kIGMPProtocolCounters[] = {
    {100, "Rx"},          {101, "RxQueries"},         {102, "RxReports"},         {103, "RxVersion1Queries"},
    {104, "RxVersion1Reports"}, {105, "RxVersion2Queries"}, {106, "RxVersion2Reports"}, {107, "RxVersion2Leaves"},
    {108, "RxVersion3Queries"}, {109, "RxVersion3Reports"}, {200, "Tx"},              {201, "TxReports"},
    {202, "TxVersion1Reports"}, {203, "TxVersion2Reports"}, {204, "TxVersion2Leaves"}, {205, "TxVersion3Reports"},
};

// Thirteen MLD counters, numbered like the IGMP ones.
constexpr MulticastCounterName kMLDProtocolCounters[] = {
    {100, "Rx"},
    {101, "RxListenerQueries"},
    {102, "RxListenerReports"},
    {103, "RxVersion1ListenerQueries"},
    {104, "RxVersion1ListenerReports"},
    {105, "RxVersion1ListenerDones"},
    {106, "RxVersion2ListenerQueries"},
    {107, "RxVersion2ListenerReports"},
    {200, "Tx"},
    {201, "TxListenerReports"},
    {203, "TxVersion1ListenerDones"},
    {202, "TxVersion1ListenerReports"},
    {204, "TxVersion2ListenerReports"},
};

}  // namespace

// The base is built before protocol_, so a failing create or first snapshot throws before any
// reference is kept.
IGMPProtocolInfo::IGMPProtocolInfo(IGMPProtocol& protocol)
    : MulticastCountersImpl(protocol, "IGMPProtocolInfo", kIGMPProtocolCounters), protocol_(protocol) {}

IGMPProtocolInfo::~IGMPProtocolInfo() = default;

MLDProtocolInfo::MLDProtocolInfo(MLDProtocol& protocol)
    : MulticastCountersImpl(protocol, "MLDProtocolInfo", kMLDProtocolCounters), protocol_(protocol) {}

MLDProtocolInfo::~MLDProtocolInfo() = default;

}  // namespace API
