// Whether a result sample is cumulative or covers one interval.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace API {

enum class ResultDataType : std::int32_t { Cumulative = 0, Interval = 1 };

// "Cumulative", "Interval", or "ResultDataType(<value>)"; never throws.
std::ostream& operator<<(std::ostream& os, ResultDataType type);

}  // namespace API
