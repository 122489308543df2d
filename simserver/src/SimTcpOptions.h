// The TCP options that the stand-in's HTTP clients and servers, single and
// multi-session, share: the checks of a TCP port, a receive window scale and a
// congestion-avoidance algorithm, and the commands of the options that every
// one of them keeps alike in fields of the same names.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "flumen/communication/ServerErrors.h"
#include "flumen/rpc/RemoteId.h"
#include "SimServer.h"
#include "SimSetting.h"

namespace Flumen::Sim {

// InvalidPortNumber above 65535.
inline std::int32_t CheckedTcpPort(std::int32_t port) {
    if (port > 65535) throw Corvane::Communication::InvalidPortNumber(port);
    return port;
}

// InvalidWindowScaleFactor outside 0..maximum; the kinds of object differ in their maximum.
inline std::int32_t CheckedWindowScale(std::int32_t scale, std::int32_t maximum) {
    if (scale < 0 || scale > maximum) throw Corvane::Communication::InvalidWindowScaleFactor(scale);
    return scale;
}

// InvalidCongestionAvoider for an algorithm the stand-in does not know.
inline std::string CheckedCongestionAvoider(const std::string& text) {
    static constexpr std::array<const char*, 5> kKnown = {"none", "newreno", "newreno-with-cubic", "sack",
                                                          "sack-with-cubic"};
    if (std::find(kKnown.begin(), kKnown.end(), text) == kKnown.end())
        throw Corvane::Communication::InvalidCongestionAvoider(text);
    return text;
}

// The setters and getters of the maximum segment size, the initial window, the
// slow-start threshold and the congestion-avoidance algorithm of an `Object`;
// the command types in that order, set before get:
//
//   TcpOptionCommands<SimHttpClient, FLUMEN_SIM_TCP_OPTION_COMMANDS(HC)>(sim);
template <class Object, class SetSegment, class GetSegment, class SetWindow, class GetWindow, class SetThreshold,
          class GetThreshold, class SetAvoider, class GetAvoider>
void TcpOptionCommands(SimServer& sim) {
    using Corvane::RPC::RemoteId;
    auto object = [&sim](const RemoteId& id) -> Object& { return sim.objects().get<Object>(id); };
    SettingCommand<SetSegment>(sim, &Object::maximumSegmentSize);
    sim.command<GetSegment>([object](const RemoteId& id) { return object(id).maximumSegmentSize; });
    SettingCommand<SetWindow>(sim, &Object::initialWindowSize);
    sim.command<GetWindow>([object](const RemoteId& id) { return object(id).initialWindowSize; });
    SettingCommand<SetThreshold>(sim, &Object::slowStartThreshold);
    sim.command<GetThreshold>([object](const RemoteId& id) { return object(id).slowStartThreshold; });
    sim.command<SetAvoider>([object](const RemoteId& id, const std::string& text) {
        object(id).congestionAvoidance = CheckedCongestionAvoider(text);
    });
    sim.command<GetAvoider>([object](const RemoteId& id) { return object(id).congestionAvoidance; });
}

}  // namespace Flumen::Sim

// The command types of TcpOptionCommands from a namespace of commands.
#define FLUMEN_SIM_TCP_OPTION_COMMANDS(Commands)                                                              \
    Commands::SetMaximumSegmentSize, Commands::GetMaximumSegmentSize, Commands::SetInitialWindowSize,         \
        Commands::GetInitialWindowSize, Commands::SetSlowStartThreshold, Commands::GetSlowStartThreshold,     \
        Commands::SetCongestionAvoidanceAlgorithm, Commands::GetCongestionAvoidanceAlgorithm
