// The "Sim.Rallyhub." controls: how tests steer the stand-in Rallyhub's agents.
//
//   "Sim.Rallyhub.HoldDevice"      [STRING device, INT32 held]   scenario steps answer at the next heartbeat
//   "Sim.Rallyhub.SetUnavailable"  [STRING device, INT32 flag]   the device drops out (state Unavailable)
//   "Sim.Rallyhub.SetInterfaces"   [STRING device, LIST of interface records]
//   "Sim.Rallyhub.SetCode"         [STRING device, STRING "state"|"os"|"loglevel", INT32 code]
//                                  the agent reports that code from now on, known or not
//   "Sim.Rallyhub.LockForeign"     [STRING device, STRING identity] another client holds the lock
//                                  ("" releases it)
//   "Sim.Rallyhub.SetStartLead"    [INT64 ns]  how far ahead starts are scheduled
//
// Each answers LIST []; an unknown device fails as UnknownMobileDevice.
#include <memory>
#include <stdexcept>

#include "SimRallyhub.h"
#include "SimServer.h"

namespace Flumen::Sim {

namespace MD = Corvane::Communication::MobileDevice;

void RegisterRallyhubControls(SimServer& sim, const std::shared_ptr<SimRallyhub>& hub) {
    sim.controlCommand("Sim.Rallyhub.HoldDevice",
                       [hub](const std::string& device, bool held) { hub->device(device).held = held; });
    sim.controlCommand("Sim.Rallyhub.SetUnavailable",
                       [hub](const std::string& device, bool unavailable) {
                           hub->device(device).unavailable = unavailable;
                       });
    sim.controlCommand("Sim.Rallyhub.SetInterfaces",
                       [hub](const std::string& device, const std::vector<MD::InterfaceExt>& interfaces) {
                           hub->setInterfaces(hub->device(device), interfaces);
                       });
    sim.controlCommand("Sim.Rallyhub.SetCode",
                       [hub](const std::string& device, const std::string& which, std::int32_t code) {
                           SimDevice& target = hub->device(device);
                           if (which == "state") target.stateCode = code;
                           else if (which == "os") target.osCode = code;
                           else if (which == "loglevel") target.logLevelCode = code;
                           else throw std::invalid_argument("Sim.Rallyhub.SetCode: unknown code kind " + which);
                       });
    sim.controlCommand("Sim.Rallyhub.LockForeign", [hub](const std::string& device, const std::string& identity) {
        hub->device(device).foreignLockOwner = identity;
    });
    sim.controlCommand("Sim.Rallyhub.SetStartLead", [hub](std::int64_t lead) {
        if (lead < 0) throw std::invalid_argument("Sim.Rallyhub.SetStartLead: a lead cannot be negative");
        hub->config().startLead = lead;
    });
}

}  // namespace Flumen::Sim
