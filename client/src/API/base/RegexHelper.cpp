#include "flumen/api/RegexHelper.h"

#include <regex.h>

#include <algorithm>
#include <stdexcept>

struct RegexHelper::Compiled {
    regex_t expression;
};

RegexHelper::RegexHelper(const std::string& pattern, std::int32_t flags) : compiled_(std::make_unique<Compiled>()) {
    // After a failed compile the record holds nothing to free; only its memory goes.
    if (regcomp(&compiled_->expression, pattern.c_str(), flags) != 0)
        throw std::runtime_error("Failed to compile the regular expression.");
}

RegexHelper::~RegexHelper() { regfree(&compiled_->expression); }

bool RegexHelper::matches(const std::string& text) const {
    return regexec(&compiled_->expression, text.c_str(), 0, nullptr, 0) != REG_NOMATCH;
}

std::vector<std::string> RegexHelper::getMatches(const std::string& text, std::uint32_t slots) const {
    // Slots past the expression's groups are never set, so they need no room.
    const std::size_t used = std::min<std::size_t>(slots, compiled_->expression.re_nsub + 1);
    std::vector<regmatch_t> matches(used);
    std::vector<std::string> result;
    if (regexec(&compiled_->expression, text.c_str(), used, used ? matches.data() : nullptr, 0) == REG_NOMATCH)
        return result;
    for (const auto& slot : matches) {
        if (slot.rm_eo == -1) break;
        result.push_back(text.substr(static_cast<std::size_t>(slot.rm_so),
                                     static_cast<std::size_t>(slot.rm_eo - slot.rm_so)));
    }
    return result;
}
