/*
 * Turns a schedule group status into its text by looking it up in one table of pairs.
 */
#include "flumen/api/ScheduleGroupStatus.h"

#include "flumen/api/EnumConversion.h"

namespace API {
namespace {
// Configuration reads "configure", not "configuration"; each status appears once.
constexpr Detail::EnumText<ScheduleGroupStatus> kTexts[] = {
    {ScheduleGroupStatus::Configuration, "configure"},
    {ScheduleGroupStatus::Prepared, "prepared"},
    {ScheduleGroupStatus::Started, "started"},
    {ScheduleGroupStatus::Stopped, "stopped"},
    {ScheduleGroupStatus::Error, "error"},
};
}  // namespace

std::string ConvertScheduleGroupStatusToString(ScheduleGroupStatus status) {
    return Detail::EnumToText<ScheduleGroupStatus>(kTexts, status);
}

}  // namespace API
