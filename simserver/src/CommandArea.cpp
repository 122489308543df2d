/*
 * Keeps a registry of command areas by name, filled during static initialisation, and runs the
 * setups that match a server's role. Areas() is a function-local static, so it exists before any
 * constructor in another translation unit uses it. Setups run in name order because the registry
 * is a std::map.
 */
#include "CommandArea.h"

#include <map>

#include "SimServer.h"

namespace Flumen::Sim {

namespace {

// Made on first use: the areas register themselves from other translation units.
struct Area {
    CommandArea::Setup setup;
    unsigned roles;
};

std::map<std::string, Area>& Areas() {
    static std::map<std::string, Area> areas;
    return areas;
}

}  // namespace

// emplace keeps the first area under a name and ignores any later one with the same name.
CommandArea::CommandArea(const char* name, Setup setup, unsigned roles) { Areas().emplace(name, Area{setup, roles}); }

void CommandArea::SetUpAll(SimServer& sim) {
    const unsigned role = RoleMask(sim.config().role);
    for (const auto& area : Areas())
        if (area.second.roles & role) area.second.setup(sim);
}

std::vector<std::string> CommandArea::Names() {
    std::vector<std::string> names;
    for (const auto& area : Areas()) names.push_back(area.first);
    return names;
}

}  // namespace Flumen::Sim
