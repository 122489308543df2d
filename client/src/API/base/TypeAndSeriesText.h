// The older daemons' one-text answer to "GetType": "<first word> <rest>",
// where the rest starts at the first character after the blanks that follow
// the first word. Test servers and Rallyhubs read the two parts differently.
#pragma once

#include <optional>
#include <string>

namespace API::Detail {

struct TypeAndSeriesText {
    std::string first;
    // Empty when only blanks follow the first word.
    std::optional<std::string> rest;
};

// Nullopt when the text holds no blank.
std::optional<TypeAndSeriesText> SplitTypeAndSeries(const std::string& text);

}  // namespace API::Detail
