// A port's results, capabilities and Ethernet address:
//
//   "Port.GetCounters"            [id]          -> Port::Result (and "/Batch": [[ids]] -> [Result...])
//   "Port.GetHistoryCounters"     [id]          -> Port::History with the whole buffer (and "/Batch")
//   "Port.GetIntervalDuration"    [id]          -> INT64 ns;  "Port.SetIntervalDuration" [id, INT64 ns]
//   "Port.GetIntervalCount"       [id]          -> INT64;     "Port.SetIntervalCount"    [id, INT64]
//   "Port.CapabilitiesGet"        [id]          -> CapabilityList, by the port's physical interface
//   "Port.SetMAC"                 [id, STRING]  -> LIST [];  BadMACAddress for a text that is no MAC address
//
// and the controls
//
//   "Sim.SetPortCounters"  [id, INT64 unicast packets, INT64 unicast bytes,
//                           INT64 broadcast packets, INT64 broadcast bytes] -> LIST []
//   "Sim.SetServerVersion" [STRING]     the text "Server.GetVersion" answers  -> LIST []
//   "Sim.SetServerSeries"  [STRING]     the text "Server.GetSeries" answers   -> LIST []
//
// Samples follow the server's one clock (SimClock.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/EthernetCommands.h"
#include "flumen/communication/PortCapabilityCommands.h"
#include "flumen/communication/PortResultTypes.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/address/MACAddress.h"
#include "SimPort.h"
#include "SimPortProfile.h"
#include "SimServer.h"

namespace {

namespace CC = Corvane::Communication;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimClock;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimPortCounters;
using Flumen::Sim::SimServer;

// What the stand-in reports a port can do: by the type of the port's
// physical interface ("trunk", "nontrunk" or "usb").
CC::CapabilityList CapabilitiesFor(const std::string& interfaceType) {
    const bool usb = interfaceType == "usb";
    CC::CapabilityList list;
    list.booleans.emplace_back(CC::CapabilityType::IPv4, true, "2.0.0");
    list.booleans.emplace_back(CC::CapabilityType::IPv6, true, "2.0.0");
    list.booleans.emplace_back(CC::CapabilityType::TxLatency, !usb, "2.0.0");
    list.booleans.emplace_back(CC::CapabilityType::RxLatencyBasic, !usb, "2.0.0");
    list.booleans.emplace_back(CC::CapabilityType::PacketDump, !usb, "2.9.0");
    list.booleans.emplace_back(CC::CapabilityType::TcpRestart, true, "2.21.0");
    list.integers.emplace_back(CC::CapabilityType::VlanStacking,
                               std::int64_t{Flumen::Sim::VlanStackingOf(interfaceType)}, "2.0.0");
    return list;
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(PortResults) {
    SimClock* clock = &sim.clock();
    auto counters = [&sim](const RemoteId& id) -> SimPortCounters& { return sim.objects().get<SimPort>(id).counters; };

    sim.command<CC::Port::GetCounters>(
        [counters, clock](const RemoteId& id) { return counters(id).result(clock->now()); });
    sim.command("Port.GetCounters/Batch", [counters, clock](const std::vector<RemoteId>& ids) {
        std::vector<CC::Port::Result> results;
        results.reserve(ids.size());
        for (const RemoteId& id : ids) results.push_back(counters(id).result(clock->now()));
        return results;
    });
    sim.command<CC::Port::GetHistoryCounters>(
        [counters, clock](const RemoteId& id) { return counters(id).history(clock->now()); });
    sim.command("Port.GetHistoryCounters/Batch", [counters, clock](const std::vector<RemoteId>& ids) {
        std::vector<CC::Port::History> histories;
        histories.reserve(ids.size());
        for (const RemoteId& id : ids) histories.push_back(counters(id).history(clock->now()));
        return histories;
    });

    sim.command<CC::Port::GetIntervalDuration>(
        [counters](const RemoteId& id) { return counters(id).sampler().intervalDuration(); });
    sim.command<CC::Port::SetIntervalDuration>([counters](const RemoteId& id, std::int64_t nanoseconds) {
        counters(id).sampler().setIntervalDuration(nanoseconds);
    });
    sim.command<CC::Port::GetIntervalCount>(
        [counters](const RemoteId& id) { return counters(id).sampler().bufferLength(); });
    sim.command<CC::Port::SetIntervalCount>(
        [counters](const RemoteId& id, std::int64_t length) { counters(id).sampler().setBufferLength(length); });

    sim.command<CC::Port::CapabilitiesGet>([&sim](const RemoteId& id) {
        const SimPort& port = sim.objects().get<SimPort>(id);
        return CapabilitiesFor(Flumen::Sim::PhysicalInterfaceTypeOf(sim.config(), port.interfaceId));
    });

    sim.command<CC::Port::SetMAC>([&sim](const RemoteId& id, const std::string& mac) {
        SimPort& port = sim.objects().get<SimPort>(id);
        Corvane::MACAddress address;
        if (!address.assign(mac)) throw CC::BadMACAddress(mac);
        port.mac = mac;
    });

    sim.controlCommand("Sim.SetPortCounters",
                       [counters, clock](const RemoteId& id, std::int64_t unicastPackets, std::int64_t unicastBytes,
                                         std::int64_t broadcastPackets, std::int64_t broadcastBytes) {
                           counters(id).set(clock->now(),
                                            {unicastPackets, unicastBytes, broadcastPackets, broadcastBytes});
                       });
    sim.controlCommand("Sim.SetServerVersion", [&sim](const std::string& version) {
        sim.config().service.version = version;
    });
    sim.controlCommand("Sim.SetServerSeries",
                       [&sim](const std::string& series) { sim.config().service.series = series; });
}
