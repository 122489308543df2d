// The kind of a physical interface of a test server.
#pragma once

#include <cstdint>
#include <string>

namespace API {

enum class PhysicalInterfaceType : std::int32_t { Trunk = 0, NonTrunk = 1, NonTrunkUSB = 2 };

// "trunk", "nontrunk", "usb"; another value throws
// InvalidEnumException<PhysicalInterfaceType>.
std::string ConvertPhysicalInterfaceTypeToString(PhysicalInterfaceType type);
// Ignores letter case, trims nothing; no match throws ParseEnumException
// ("PhysicalInterfaceType: <text>").
PhysicalInterfaceType ParsePhysicalInterfaceType(const std::string& text);

}  // namespace API
