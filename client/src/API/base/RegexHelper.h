// One compiled POSIX regular expression.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RegexHelper {
public:
    // `flags` are the POSIX compile flags (REG_EXTENDED | REG_ICASE in every use).
    // A pattern that does not compile throws std::runtime_error
    // "Failed to compile the regular expression.".
    RegexHelper(const std::string& pattern, std::int32_t flags);
    ~RegexHelper();
    RegexHelper(const RegexHelper&) = delete;
    RegexHelper& operator=(const RegexHelper&) = delete;

    // True unless the matcher reports no match.
    bool matches(const std::string& text) const;

    // Up to `slots` texts: the whole match, then each capture group in order,
    // ending at the first group that took no part in the match. Empty when
    // there is no match.
    std::vector<std::string> getMatches(const std::string& text, std::uint32_t slots) const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled_;
};
