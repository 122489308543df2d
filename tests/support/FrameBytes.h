// The 12 header bytes of a frame, written field by field, so that tests can
// forge headers a correct peer would never send.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "flumen/rpc/Message.h"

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

// Feeds body bytes to a frame whose header was accepted, step by step as a
// reader does. True when the frame received all it announced; with fewer
// bytes, what there is lands in the first step it reaches.
inline bool FillBody(RPC::MessageProtocol::Message& message, std::string_view body) {
    for (std::span<char> span = message.next_body_span(); !span.empty(); span = message.next_body_span()) {
        if (body.size() < span.size()) {
            std::memcpy(span.data(), body.data(), body.size());
            return false;
        }
        std::memcpy(span.data(), body.data(), span.size());
        body.remove_prefix(span.size());
    }
    return true;
}

}  // namespace Corvane::Testing
