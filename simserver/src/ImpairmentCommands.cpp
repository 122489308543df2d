// The impairment of what reaches a port, which every receiver of the port
// (its counters, triggers, analysers) sees alike:
//
//   "Sim.SetImpairment" [port id, STRING "drop"|"swap"|"corrupt"|"none", INT64 every] -> LIST []
//       what happens to every n-th copy of each frame reaching the port (SimTraffic.h): "drop" takes it
//       away, "swap" lets it arrive after the next copy (every >= 2), "corrupt" spoils its
//       sequence-number tag; "none" ends the impairment. InvalidConfig for another text or every < 1.
//   "Sim.SetLatency" [port id, INT64 delay ns, INT64 jitter ns] -> LIST []
//       how long the frames reaching the port take (SimTraffic.h: SimDelay): alternately delay - jitter and
//       delay + jitter; InvalidConfig unless 0 <= jitter <= delay. A delay of 0 ends it.
#include <cstdint>
#include <string>

#include "CommandArea.h"
#include "flumen/communication/ServerErrors.h"
#include "SimPort.h"
#include "SimServer.h"

namespace {

using Flumen::Sim::SimImpairment;

SimImpairment::Kind ImpairmentKind(const std::string& text) {
    if (text == "none") return SimImpairment::Kind::None;
    if (text == "drop") return SimImpairment::Kind::Drop;
    if (text == "swap") return SimImpairment::Kind::Swap;
    if (text == "corrupt") return SimImpairment::Kind::Corrupt;
    throw Corvane::Communication::InvalidConfig("unknown impairment \"" + text + "\"; none, drop, swap or corrupt");
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(Impairments) {
    sim.controlCommand("Sim.SetImpairment", [&sim](const Corvane::RPC::RemoteId& portId, const std::string& kind,
                                                   std::int64_t every) {
        sim.objects().get<Flumen::Sim::SimPort>(portId);
        sim.traffic().impair(portId, SimImpairment{ImpairmentKind(kind), every});
    });
    sim.controlCommand("Sim.SetLatency", [&sim](const Corvane::RPC::RemoteId& portId, std::int64_t delay,
                                                std::int64_t jitter) {
        sim.objects().get<Flumen::Sim::SimPort>(portId);
        sim.traffic().delay(portId, Flumen::Sim::SimDelay{delay, jitter});
    });
}
