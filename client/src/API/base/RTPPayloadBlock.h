// One outbound payload block of an RTP session: the payload bytes and the five
// header choices the server applies to the packets that carry it.
#pragma once

#include <cstdint>
#include <vector>

namespace API {

struct RTPPayloadBlock {
    std::vector<std::uint8_t> payload;
    std::int32_t payloadType = 0;
    std::int32_t marker = 0;
    std::int32_t padding = 0;
    std::int32_t extension = 0;
    std::int32_t extensionProfile = 0;
};

}  // namespace API
