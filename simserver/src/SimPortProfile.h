// What the stand-in's ports can do and where they are, by their test
// interface: the physical interface type, the VLAN stacking limit that the
// port's capabilities report, and a number per test interface from which its
// link's IPv6 router and prefix follow.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/rpc/RemoteId.h"
#include "SimConfig.h"

namespace Flumen::Sim {

// "trunk", "nontrunk", "usb"; empty for an unknown test interface.
std::string PhysicalInterfaceTypeOf(const SimConfig& config, const Corvane::RPC::RemoteId& testInterface);

// How many VLAN tags a port on such an interface stacks.
std::int32_t VlanStackingOf(const std::string& physicalInterfaceType);

// 1 for the first test interface of the configuration, 2 for the next, ...;
// 0 for an unknown one.
int TestInterfaceNumberOf(const SimConfig& config, const Corvane::RPC::RemoteId& testInterface);

}  // namespace Flumen::Sim
