/*
 * Maps the IGMP version, MLD version and source-filter enums to and from text through small
 * constant tables. Parsing accepts only an exact table text and throws ParseEnumException with a
 * per-enum prefix before the rejected text. Printing goes through EnumToText, and the stream
 * operators write that text. CheckedFilter yields the integer that filter commands send.
 */
#include "flumen/api/MulticastEnumerations.h"

#include <span>

#include "flumen/api/EnumConversion.h"

namespace API {

namespace {

constexpr Detail::EnumText<IGMPVersion> kIGMPVersions[] = {{IGMPv1, "1"}, {IGMPv2, "2"}, {IGMPv3, "3"}};
constexpr Detail::EnumText<MLDVersion> kMLDVersions[] = {{MLDv1, "1"}, {MLDv2, "2"}};
constexpr Detail::EnumText<MulticastSourceFilter> kFilters[] = {{Exclude, "exclude"}, {Include, "include"}};

// The exact text only: no letter case, blanks or leading zeros.
template <class E>
E ExactlyFromText(std::span<const Detail::EnumText<E>> table, const std::string& text, const char* prefix) {
    // Linear search; the first entry whose text matches exactly is returned.
    for (const auto& entry : table)
        if (text == entry.text) return entry.value;
    // Example: "2" for MLD gives MLDv2, but "02" or " 2" throws "Not a valid MLD version: 02".
    throw PrivateExceptions::ParseEnumException(prefix + text);
}

}  // namespace

IGMPVersion ParseIGMPVersion(const std::string& text) {
    return ExactlyFromText<IGMPVersion>(kIGMPVersions, text, "Not a valid IGMP version: ");
}
std::string IGMPVersionToString(IGMPVersion version) { return Detail::EnumToText<IGMPVersion>(kIGMPVersions, version); }
std::ostream& operator<<(std::ostream& os, IGMPVersion version) { return os << IGMPVersionToString(version); }

MLDVersion ParseMLDVersion(const std::string& text) {
    return ExactlyFromText<MLDVersion>(kMLDVersions, text, "Not a valid MLD version: ");
}
std::string MLDVersionToString(MLDVersion version) { return Detail::EnumToText<MLDVersion>(kMLDVersions, version); }
std::ostream& operator<<(std::ostream& os, MLDVersion version) { return os << MLDVersionToString(version); }

MulticastSourceFilter ParseMulticastFilter(const std::string& text) {
    return ExactlyFromText<MulticastSourceFilter>(kFilters, text, "Not a valid multicast filter: ");
}
std::string MulticastFilterToString(MulticastSourceFilter filter) {
    return Detail::EnumToText<MulticastSourceFilter>(kFilters, filter);
}
std::ostream& operator<<(std::ostream& os, MulticastSourceFilter filter) {
    return os << MulticastFilterToString(filter);
}

std::int32_t Detail::CheckedFilter(MulticastSourceFilter filter) {
    // A negative value, cast to unsigned, wraps to a large number and fails the same test.
    const auto value = static_cast<unsigned>(filter);
    // Only 0 and 1 pass. The message is just the number, without a descriptive prefix.
    if (value > 1) throw PrivateExceptions::ParseEnumException(std::to_string(value));
    return static_cast<std::int32_t>(value);
}

}  // namespace API
