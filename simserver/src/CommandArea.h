// How the stand-in server learns its commands: each API area has one source
// file that registers the commands of that area, by defining
//
//   FLUMEN_SIM_COMMAND_AREA(Ports) {
//       sim.command<Corvane::Communication::Port::Start>(
//           [&sim](const Corvane::RPC::RemoteId& id) { sim.objects().get<SimPort>(id).start(); });
//   }
//
// in simserver/src/<Area>Commands.cpp. The body sees the SimServer as `sim`.
// Nothing else needs to change: the file is picked up by the build, and every
// SimServer runs the registrations of the areas of its role, in the order of
// their names, when it is constructed. An area names its roles with
// FLUMEN_SIM_COMMAND_AREA_FOR(Area, roles); the plain form serves a test server.
#pragma once

#include <string>
#include <vector>

#include "SimConfig.h"

namespace Flumen::Sim {

class SimServer;

class CommandArea {
public:
    using Setup = void (*)(SimServer& sim);

    // Made by the macro below, during static initialisation.
    CommandArea(const char* name, Setup setup, unsigned roles = RoleMask(SimRole::TestServer));

    static void SetUpAll(SimServer& sim);
    static std::vector<std::string> Names();
};

}  // namespace Flumen::Sim

#define FLUMEN_SIM_COMMAND_AREA_FOR(Area, Roles)                                                       \
    static void FlumenSimSetUp_##Area(::Flumen::Sim::SimServer& sim);                                  \
    [[maybe_unused]] static const ::Flumen::Sim::CommandArea flumenSimArea_##Area(                      \
        #Area, &FlumenSimSetUp_##Area, Roles);                                                         \
    static void FlumenSimSetUp_##Area([[maybe_unused]] ::Flumen::Sim::SimServer& sim)

#define FLUMEN_SIM_COMMAND_AREA(Area) \
    FLUMEN_SIM_COMMAND_AREA_FOR(Area, ::Flumen::Sim::RoleMask(::Flumen::Sim::SimRole::TestServer))
