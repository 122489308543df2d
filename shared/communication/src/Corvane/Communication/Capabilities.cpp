/*
 * Keeps one table that pairs each capability identifier with a dotted name and a description. Name
 * and description lookups scan the table linearly by identifier. Lookup by name goes through a map
 * built from the same table on the first call. BaseCapability's two-argument constructor takes its
 * description from this table.
 */
#include "flumen/communication/Capabilities.h"

#include <map>

namespace Corvane::Communication {
namespace {

struct CapabilityEntry {
    CapabilityType type;
    const char* name;
    const char* description;
};

// CapabilityToDescription dereferences the Unknown entry without a check, so that entry has to
// stay in the table. For a repeated name, emplace keeps the first entry.
constexpr CapabilityEntry kCapabilities[] = {
    {CapabilityType::Unknown, "Unknown", "Unknown capability"},
    {CapabilityType::IPv4, "IPv4", "True when IPv4 traffic is supported"},
    {CapabilityType::IPv6, "IPv6", "True when IPv6 traffic is supported"},
    {CapabilityType::VlanStacking, "Vlan.Stacking", "Maximum number of stacked VLANs supported on this Flumen interface"},
    {CapabilityType::TxLatency, "Tx.Latency", "True when Latency tagging in streams is supported"},
    {CapabilityType::RxLatencyBasic, "Rx.Latency.Basic", "True when basic Latency processing is supported"},
    {CapabilityType::RxLatencyDistribution, "Rx.Latency.Distribution",
     "True when LatencyDistribution measurement is supported"},
    {CapabilityType::CombineL4ChecksumTxTimestamp, "Combine.L4Checksum.TxTimestamp",
     "True when UDP/TCP checksum auto-correction can be combined with TX timestamp insertion"},
    {CapabilityType::RxLatencyDistributionOverTime, "Rx.Latency.Distribution.OverTime",
     "True when LatencyDistribution measurement over time is supported"},
    {CapabilityType::TxOutOfSequence, "Tx.OutOfSequence", "True when sequence number tagging in streams is supported"},
    {CapabilityType::RxOutOfSequenceBasic, "Rx.OutOfSequence.Basic",
     "True when basic sequence number processing is supported"},
    {CapabilityType::TcpRestart, "Tcp.Restart", "True when basic TCP restart is supported"},
    {CapabilityType::HttpRequestDuration, "Http.Request.Duration",
     "True when the HTTP Client supports duration based requests"},
    {CapabilityType::HttpRequestSize, "Http.Request.Size", "True when the HTTP Client supports size based requests"},
    {CapabilityType::HttpRequestUri, "Http.Request.Uri", "True when the HTTP Client supports trivial URI requests"},
    {CapabilityType::TcpL4S, "Tcp.L4S", "True when the device supports L4S flows"},
    {CapabilityType::PacketDump, "PacketDump", "True when bidirectional capturing on the interface is supported"},
    {CapabilityType::MonitorNetworkInfo, "Monitor.NetworkInfo",
     "True when the Endpoint is able to monitor network information like IP, link speed, SSID, BSSID."},
    {CapabilityType::ScenarioStop, "Scenario.Stop", "True when the Endpoint is able to stop a running scenario."},
    {CapabilityType::ScenarioLiveResultUpdates, "Scenario.LiveResultUpdates",
     "True when the Endpoint is able to provide live result updates."},
};

// Returns the first entry with this identifier, or null for a value such as 5 that has no entry.
const CapabilityEntry* Find(CapabilityType type) {
    for (const auto& entry : kCapabilities)
        if (entry.type == type) return &entry;
    return nullptr;
}

}  // namespace

std::string CapabilityToName(CapabilityType type) {
    const CapabilityEntry* entry = Find(type);
    // A value outside the table gives "UNKNOWN", which is not the table's name "Unknown".
    // NameToCapability("UNKNOWN") still returns Unknown, because the name is not found.
    return entry ? entry->name : "UNKNOWN";
}

CapabilityType NameToCapability(const std::string& name) {
    // Built once on the first call; a static local's initialisation is guarded against concurrent
    // callers.
    static const std::map<std::string, CapabilityType> byName = [] {
        std::map<std::string, CapabilityType> table;
        for (const auto& entry : kCapabilities) table.emplace(entry.name, entry.type);
        return table;
    }();
    const auto found = byName.find(name);
    // The comparison is exact and case-sensitive, so "tcp.l4s" gives Unknown.
    return found == byName.end() ? CapabilityType::Unknown : found->second;
}

std::string CapabilityToDescription(CapabilityType type) {
    const CapabilityEntry* entry = Find(type);
    return entry ? entry->description : Find(CapabilityType::Unknown)->description;
}

BaseCapability::BaseCapability(CapabilityType type, std::string version)
    : type(type), description(CapabilityToDescription(type)), version(std::move(version)) {}

}  // namespace Corvane::Communication
