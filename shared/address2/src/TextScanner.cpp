/*
 * Implements a forward-only reader over a string view. Each number reader skips C white space and
 * scans with a local index. It moves pos_ only when at least one digit was found, so a failed read
 * leaves the position unchanged for the caller. skipRun does not skip white space, and it also
 * reports whether it advanced.
 */
#include "flumen/address/TextScanner.h"

#include <algorithm>

namespace Corvane::Detail {
namespace {

// These are the same six characters that the C isspace accepts in the "C" locale.
bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Saturation bound: while the magnitude is at most 2^62 / 10, multiplying by 10 and adding a digit
// stays at most 2^62 + 9, so the int64 arithmetic cannot overflow.
constexpr std::int64_t kDecimalBound = std::int64_t{1} << 62;

}  // namespace

void TextScanner::skipSpace() {
    while (pos_ < text_.size() && IsCSpace(text_[pos_])) ++pos_;
}

bool TextScanner::peekIs(std::size_t offset, char c) const {
    return pos_ + offset < text_.size() && text_[pos_ + offset] == c;
}

bool TextScanner::readDecimal(std::int64_t& value) {
    skipSpace();
    std::size_t p = pos_;
    bool negative = false;
    // The sign is consumed only locally; "-" followed by no digit returns false without moving
    // pos_.
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
    const std::size_t digitsStart = p;
    std::int64_t magnitude = 0;
    while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
        magnitude = magnitude > kDecimalBound / 10 ? kDecimalBound
                                                   : std::min(kDecimalBound, magnitude * 10 + (text_[p] - '0'));
        ++p;
    }
    if (p == digitsStart) return false;
    pos_ = p;
    value = negative ? -magnitude : magnitude;
    return true;
}

bool TextScanner::readHex(std::uint64_t& value, std::size_t width) {
    skipSpace();
    std::size_t p = pos_;
    // The width counts the sign and the "0x" prefix too and is clamped to the text left. For
    // example, width 2 on "-5a" reads only "-5".
    const std::size_t end = width == kNoWidth || text_.size() - p < width ? text_.size() : p + width;
    bool negative = false;
    if (p < end && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
    // A "0x" prefix counts only when a hex digit follows it.
    if (p + 2 < end && text_[p] == '0' && (text_[p + 1] == 'x' || text_[p + 1] == 'X') && HexValue(text_[p + 2]) >= 0)
        p += 2;
    const std::size_t digitsStart = p;
    std::uint64_t result = 0;
    while (p < end && HexValue(text_[p]) >= 0) {
        // Shifting drops high bits once more than 16 digits are read, which keeps the value modulo
        // 2^64.
        result = (result << 4) | static_cast<std::uint64_t>(HexValue(text_[p]));
        ++p;
    }
    if (p == digitsStart) return false;
    pos_ = p;
    // Unsigned subtraction wraps around, so "-1" reads as 2^64 - 1.
    value = negative ? std::uint64_t{0} - result : result;
    return true;
}

bool TextScanner::skipRun(std::string_view set) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && set.find(text_[pos_]) != std::string_view::npos) ++pos_;
    return pos_ != start;
}

}  // namespace Corvane::Detail
