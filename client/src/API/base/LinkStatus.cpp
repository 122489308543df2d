/*
 * Converts LinkStatus values to and from their names through one shared table.
 */
#include "flumen/api/LinkStatus.h"

#include "flumen/api/EnumConversion.h"

namespace API {
namespace {
// There is one row per enumerator, and both directions read this table, so a new value needs its
// row here.
constexpr Detail::EnumText<LinkStatus> kTexts[] = {
    {LinkStatus::Offline, "Offline"},
    {LinkStatus::Online, "Online"},
    {LinkStatus::Unplugged, "Unplugged"},
    {LinkStatus::Unknown, "Unknown"},
};
}  // namespace

std::string ConvertLinkStatusToString(LinkStatus status) { return Detail::EnumToText<LinkStatus>(kTexts, status); }

LinkStatus ParseLinkStatus(std::string text) {
    return Detail::EnumFromTextIgnoringCase<LinkStatus>(kTexts, text, "LinkStatus: ");
}

}  // namespace API
