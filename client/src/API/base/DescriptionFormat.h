// The text formats of an object's description.
#pragma once

#include <cstdint>

namespace API {

enum class DescriptionFormat : std::int32_t { PlainText = 0 };

}  // namespace API
