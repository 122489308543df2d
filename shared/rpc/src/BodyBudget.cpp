#include "BodyBudget.h"

#include <cstdint>
#include <vector>

namespace Corvane::RPC {

namespace {

constexpr std::uint32_t kNestedField = 2;  // PbMessage.list
constexpr std::uint32_t kStringField = 6;  // PbMessage.stringValue

// Whether the parser keeps the field as one of its own; any other field is
// kept as an unknown field, which costs an object of its own.
bool KnownField(std::uint32_t field, unsigned wireType) {
    switch (field) {
        case 1: return wireType == 0;                     // type
        case 2: return wireType == 2;                     // list
        case 3: case 4: return wireType == 0 || wireType == 2;  // int32Value, int64Value
        case 5: return wireType == 1 || wireType == 2;    // doubleValue
        case 6: return wireType == 2;                     // stringValue
        default: return false;
    }
}

bool ReadVarint(const unsigned char*& p, const unsigned char* end, std::uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64 && p < end; shift += 7) {
        const unsigned char byte = *p++;
        value |= std::uint64_t(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

}  // namespace

bool WithinEntryBudget(std::string_view body, std::size_t maxEntries) {
    // Every entry takes at least two bytes, so a short body cannot exceed the budget.
    if (body.size() / 2 <= maxEntries) return true;

    const auto* p = reinterpret_cast<const unsigned char*>(body.data());
    std::vector<const unsigned char*> ends{p + body.size()};  // end of each open nested message
    std::size_t entries = 0;
    while (!ends.empty()) {
        if (p >= ends.back()) {
            p = ends.back();
            ends.pop_back();
            continue;
        }
        const unsigned char* end = ends.back();
        std::uint64_t tag = 0;
        if (!ReadVarint(p, end, tag)) return true;
        const auto field = static_cast<std::uint32_t>(tag >> 3);
        const auto wireType = static_cast<unsigned>(tag & 7);
        const bool counted = field == kNestedField || field == kStringField || !KnownField(field, wireType);
        if (counted && ++entries > maxEntries) return false;
        std::uint64_t length = 0;
        switch (wireType) {
            case 0:
                if (!ReadVarint(p, end, length)) return true;
                break;
            case 1:
                if (end - p < 8) return true;
                p += 8;
                break;
            case 5:
                if (end - p < 4) return true;
                p += 4;
                break;
            case 2:
                if (!ReadVarint(p, end, length) || length > std::uint64_t(end - p)) return true;
                if (field == kNestedField && KnownField(field, wireType)) {
                    // The parser refuses deeper nesting itself.
                    if (ends.size() > 128) return true;
                    ends.push_back(p + length);
                } else {
                    p += length;
                }
                break;
            case 3:
            case 4:
                break;  // group markers: the fields inside are scanned (and counted) in place
            default:
                return true;
        }
    }
    return true;
}

}  // namespace Corvane::RPC
