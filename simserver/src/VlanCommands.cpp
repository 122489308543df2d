// The VLAN tags of a port, in both command sets:
//
//   "VLAN.AddVLANTag"   [port]           -> LIST []   one more tag on top
//   "VLAN.GetCount"     [port]           -> INT32
//   "VLAN.Get<X>ByIndex" [port, INT32 index]        -> the value
//   "VLAN.Set<X>ByIndex" [port, INT32 index, value] -> LIST []
//   "VLAN.Get<X>" / "VLAN.Set<X>"  the same for the port's first tag (older servers)
//
// for X in Id (0..4095), Priority (0..7), DropEligible (INT32 0 or 1) and, by
// index only, ProtocolId (0..65535). A port stacks as many tags as its
// "VlanStacking" capability reports (MaxVLANCountExceeded beyond). While
// "VLAN.GetCount" is hidden the server plays an older one: one tag per port,
// and a second AddVLANTag fails with a TechnicalError.
#include <cstdint>
#include <string>
#include <type_traits>

#include "CommandArea.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/communication/VLANCommands.h"
#include "SimPort.h"
#include "SimPortProfile.h"
#include "SimServer.h"

namespace {

namespace CC = Corvane::Communication;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimServer;
using Flumen::Sim::SimVlanTag;

std::int32_t InRange(const char* what, std::int32_t value, std::int32_t low, std::int32_t high) {
    if (value < low || value > high)
        throw CC::InvalidConfig(std::string(what) + " " + std::to_string(value) + " outside " + std::to_string(low) +
                                ".." + std::to_string(high));
    return value;
}

SimVlanTag& TagAt(SimPort& port, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= port.vlanTags.size())
        throw CC::InvalidConfig("No VLAN tag at index " + std::to_string(index));
    return port.vlanTags[static_cast<std::size_t>(index)];
}

SimVlanTag& OnlyTag(SimPort& port) {
    if (port.vlanTags.empty()) throw CC::InvalidConfig("The port has no VLAN tag");
    return port.vlanTags.front();
}

// One tag value: its getter and setter by index and for the port's first tag.
template <class GetByIndex, class SetByIndex, class Get, class Set, class T>
void TagValue(SimServer& sim, T SimVlanTag::*member, const char* what, std::int32_t low, std::int32_t high) {
    auto port = [&sim](const RemoteId& id) -> SimPort& { return sim.objects().get<SimPort>(id); };
    auto checked = [what, low, high](T value) {
        return static_cast<T>(InRange(what, static_cast<std::int32_t>(value), low, high));
    };
    sim.command<GetByIndex>(
        [port, member](const RemoteId& id, std::int32_t index) { return TagAt(port(id), index).*member; });
    sim.command<SetByIndex>([port, member, checked](const RemoteId& id, std::int32_t index, T value) {
        TagAt(port(id), index).*member = checked(value);
    });
    if constexpr (!std::is_void_v<Get>) {
        sim.command<Get>([port, member](const RemoteId& id) { return OnlyTag(port(id)).*member; });
        sim.command<Set>([port, member, checked](const RemoteId& id, T value) {
            OnlyTag(port(id)).*member = checked(value);
        });
    }
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(Vlan) {
    namespace V = CC::VLAN;

    sim.command<V::AddVLANTag>([&sim](const RemoteId& id) {
        SimPort& port = sim.objects().get<SimPort>(id);
        const std::size_t count = port.vlanTags.size();
        const bool stacking = !sim.control().isHidden(CC::WireName<V::GetCount>());
        if (!stacking && count >= 1) throw CC::TechnicalError("This server supports one VLAN tag per port");
        const std::int32_t limit =
            Flumen::Sim::VlanStackingOf(Flumen::Sim::PhysicalInterfaceTypeOf(sim.config(), port.interfaceId));
        if (count >= static_cast<std::size_t>(limit)) throw CC::MaxVLANCountExceeded(limit);
        port.vlanTags.emplace_back();
    });
    sim.command<V::GetCount>([&sim](const RemoteId& id) {
        return static_cast<std::int32_t>(sim.objects().get<SimPort>(id).vlanTags.size());
    });

    TagValue<V::GetIdByIndex, V::SetIdByIndex, V::GetId, V::SetId>(sim, &SimVlanTag::id, "VLAN id", 0, 4095);
    TagValue<V::GetPriorityByIndex, V::SetPriorityByIndex, V::GetPriority, V::SetPriority>(
        sim, &SimVlanTag::priority, "VLAN priority", 0, 7);
    TagValue<V::GetDropEligibleByIndex, V::SetDropEligibleByIndex, V::GetDropEligible, V::SetDropEligible>(
        sim, &SimVlanTag::dropEligible, "Drop eligible", 0, 1);
    TagValue<V::GetProtocolIdByIndex, V::SetProtocolIdByIndex, void, void>(sim, &SimVlanTag::protocolId,
                                                                           "VLAN protocol id", 0, 0xffff);
}
