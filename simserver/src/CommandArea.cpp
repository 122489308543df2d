#include "CommandArea.h"

#include <map>

namespace Flumen::Sim {

namespace {

// Made on first use: the areas register themselves from other translation units.
std::map<std::string, CommandArea::Setup>& Areas() {
    static std::map<std::string, CommandArea::Setup> areas;
    return areas;
}

}  // namespace

CommandArea::CommandArea(const char* name, Setup setup) { Areas().emplace(name, setup); }

void CommandArea::SetUpAll(SimServer& sim) {
    for (const auto& area : Areas()) area.second(sim);
}

std::vector<std::string> CommandArea::Names() {
    std::vector<std::string> names;
    for (const auto& area : Areas()) names.push_back(area.first);
    return names;
}

}  // namespace Flumen::Sim
