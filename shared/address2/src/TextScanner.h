// A reader of the lenient number forms that the C formatted scanner accepts
// ("%d", "%x", "%*[set]"), without its undefined behaviour on digit runs that
// do not fit: decimal values saturate, hexadecimal values keep their low bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace Corvane::Detail {

class TextScanner {
public:
    static constexpr std::size_t kNoWidth = std::numeric_limits<std::size_t>::max();

    explicit TextScanner(std::string_view text) : text_(text) {}

    // "%d": white space, an optional sign, then at least one decimal digit.
    // A value beyond +-2^62 is held at that bound.
    bool readDecimal(std::int64_t& value);

    // "%x" (or "%<width>x"): white space, an optional sign, an optional "0x"
    // prefix, then at least one hex digit; the value is kept modulo 2^64 and a
    // sign negates it, as the C library's unsigned conversion does. `width`
    // counts the characters after the white space.
    bool readHex(std::uint64_t& value, std::size_t width = kNoWidth);

    // "%*[set]": one or more characters of `set`.
    bool skipRun(std::string_view set);

    bool atEnd() const { return pos_ == text_.size(); }

private:
    void skipSpace();
    bool peekIs(std::size_t offset, char c) const;

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace Corvane::Detail
