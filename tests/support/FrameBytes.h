// The 12 header bytes of a frame, written field by field, so that tests can
// forge headers a correct peer would never send.
#pragma once

#include <cstdint>
#include <string>

namespace Corvane::Testing {

inline std::string FrameHeader(std::uint8_t version, std::uint8_t flags, std::uint16_t options, std::uint32_t id,
                               std::uint32_t total) {
    std::string h(12, '\0');
    h[0] = static_cast<char>(version);
    h[1] = static_cast<char>(flags);
    h[2] = static_cast<char>(options >> 8);
    h[3] = static_cast<char>(options);
    for (int i = 0; i < 4; ++i) {
        h[4 + i] = static_cast<char>(id >> (24 - 8 * i));
        h[8 + i] = static_cast<char>(total >> (24 - 8 * i));
    }
    return h;
}

}  // namespace Corvane::Testing
