// Numbers as result figures print them: fixed point, two decimals, C locale.
#pragma once

#include <string>

namespace API::Detail {

std::string TwoDecimals(double value);

}  // namespace API::Detail
