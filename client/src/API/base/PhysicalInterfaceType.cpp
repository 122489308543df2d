/*
 * Maps each physical interface type to its text through one table, so printing and parsing share
 * spellings; parsing ignores letter case, so "TRUNK" and "trunk" both give Trunk.
 */
#include "flumen/api/PhysicalInterfaceType.h"

#include "flumen/api/EnumConversion.h"

namespace API {
namespace {
constexpr Detail::EnumText<PhysicalInterfaceType> kTexts[] = {
    {PhysicalInterfaceType::Trunk, "trunk"},
    {PhysicalInterfaceType::NonTrunk, "nontrunk"},
    {PhysicalInterfaceType::NonTrunkUSB, "usb"},
};
}  // namespace

std::string ConvertPhysicalInterfaceTypeToString(PhysicalInterfaceType type) {
    return Detail::EnumToText<PhysicalInterfaceType>(kTexts, type);
}

PhysicalInterfaceType ParsePhysicalInterfaceType(const std::string& text) {
    return Detail::EnumFromTextIgnoringCase<PhysicalInterfaceType>(kTexts, text, "PhysicalInterfaceType: ");
}

}  // namespace API
