/*
 * Splits an answer at its first blank into the first word and the rest.
 */
#include "flumen/api/TypeAndSeriesText.h"

namespace API::Detail {

std::optional<TypeAndSeriesText> SplitTypeAndSeries(const std::string& text) {
    const auto blank = text.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    TypeAndSeriesText parts{text.substr(0, blank), std::nullopt};
    // "X  7" gives first "X" and rest "7"; for "X  " no non-blank follows, so rest stays empty.
    const auto restStart = text.find_first_not_of(' ', blank);
    if (restStart != std::string::npos) parts.rest = text.substr(restStart);
    return parts;
}

}  // namespace API::Detail
