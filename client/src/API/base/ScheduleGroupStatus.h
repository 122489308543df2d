// Where a schedule group stands: being configured, prepared, started or
// stopped. `Error` exists for its text only: no group ever enters it.
#pragma once

#include <cstdint>
#include <string>

namespace API {

enum class ScheduleGroupStatus : std::int32_t { Configuration = 0, Prepared = 1, Started = 2, Stopped = 3, Error = 4 };

// "configure", "prepared", "started", "stopped", "error"; another value
// throws InvalidEnumException<ScheduleGroupStatus>.
std::string ConvertScheduleGroupStatusToString(ScheduleGroupStatus status);

}  // namespace API
