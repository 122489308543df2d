/*
 * Small free helpers. Hex text is parsed by dropping blanks, TABs and every "0x" before the length
 * and digits are checked, and bytes print back as lower-case digit pairs. The user and host names
 * come from the C library; on failure each logs an error, writes the same line to standard error
 * and returns a placeholder. IdentifyUser joins the two as user@host.
 */
#include "flumen/api/Utils.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <limits>
#include <stdexcept>

#include "flumen/rpc/Demangle.h"
#include "flumen/logging/Logger.h"

namespace API {
namespace {

// The -1 for anything else serves both as the validity test and as the way the digit's value is
// read.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A failure that must be seen even when no log output is installed.
void ReportToStandardError(const std::string& line) { std::cerr << line << std::endl; }

}  // namespace

std::string Demangle(const char* name) {
    // Null yields the empty text without reaching the RPC demangler.
    if (name == nullptr) return {};
    return Corvane::RPC::Demangle(name);
}

std::string StringToLower(std::string text) {
    // The cast to unsigned char keeps negative char values out of std::tolower, which accepts only
    // unsigned char values or EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void SearchAndReplace(std::string& text, const std::string& search, const std::string& replacement) {
    // An empty search would match at the same position forever, so it returns at once.
    if (search.empty()) return;
    std::size_t position = 0;
    while ((position = text.find(search, position)) != std::string::npos) {
        text.replace(position, search.size(), replacement);
        // Skipping past the inserted text keeps it from matching again; replacing "a" with "aa"
        // would otherwise loop without end.
        position += replacement.size();
    }
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::vector<std::uint8_t> HexTextToBytes(const std::string& text) {
    std::string digits;
    digits.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), [](char c) { return !IsSpace(c); });
    // Blanks are already gone here, so "0x1A 0x2b" becomes "1A2b". "0X" is not removed, so "0X1A"
    // fails the digit check.
    SearchAndReplace(digits, "0x", "");
    // The length is checked before the digits, so "0xG" (one character left) throws
    // invalid_argument rather than out_of_range.
    if (digits.size() % 2 != 0)
        throw std::invalid_argument("Byte string length is not an even number: " + text);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return HexDigit(c) >= 0; }))
        throw std::out_of_range("Byte string contains non-hexadecimal characters: " + text);
    std::vector<std::uint8_t> bytes(digits.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(HexDigit(digits[2 * i]) << 4 | HexDigit(digits[2 * i + 1]));
    return bytes;
}

std::int32_t ConvertStringToByteString(const std::string& text, std::uint8_t** bytes) {
    const std::vector<std::uint8_t> read = HexTextToBytes(text);
    // The limit keeps the count representable in the int32 return value.
    if (read.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("Byte string too long: " + std::to_string(read.size()) + " bytes");
    // Never a zero-length array: the caller releases what it gets either way.
    auto* array = new std::uint8_t[std::max<std::size_t>(read.size(), 2)]();
    std::copy(read.begin(), read.end(), array);
    *bytes = array;
    return static_cast<std::int32_t>(read.size());
}

std::string ToHexString(std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // The high nibble indexes the first digit: 60 gives "3c".
    return {kDigits[byte >> 4], kDigits[byte & 0x0f]};
}

std::string ToHexString(const std::uint8_t* bytes, std::size_t count) {
    std::string text;
    text.reserve(2 * count);
    for (std::size_t i = 0; i < count; ++i) text += ToHexString(bytes[i]);
    return text;
}

std::string ToHexString(const std::vector<std::uint8_t>& bytes) { return ToHexString(bytes.data(), bytes.size()); }

std::string GetHostName() {
    // Larger than any platform's longest host name.
    char buffer[1025] = {};
    if (::gethostname(buffer, sizeof buffer) == 0) {
        // The last byte is forced to zero because gethostname need not terminate a name that fills
        // the buffer.
        buffer[sizeof buffer - 1] = '\0';
        return buffer;
    }
    // errno is copied before the message is built, since building and logging it may change errno.
    const int error = errno;
    const std::string line = "::gethostname failed with error code=" + std::to_string(error) +
                             " error message=" + std::strerror(error);
    FLUMEN_LOG(ERROR) << line;
    ReportToStandardError(line);
    return "<UNKNOWN_HOST>";
}

std::string GetCurrentUserName() {
    char login[128] = {};
    // Passing one byte less than the array keeps its final zero as a terminator even if the name
    // fills the rest.
    const int loginError = ::getlogin_r(login, sizeof login - 1);
    if (loginError == 0) return login;
    FLUMEN_LOG(INFO) << "::getlogin_r(): Could not get the username: " << std::strerror(loginError)
                     << ", fall-back to '::getpwuid()'";

    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> scratch(16384);
    // getpwuid_r returns an error number; found stays null both on error and when the user id has
    // no entry.
    const int lookupError = ::getpwuid_r(::geteuid(), &entry, scratch.data(), scratch.size(), &found);
    if (found != nullptr && found->pw_name != nullptr) return found->pw_name;

    const std::string line =
        std::string("Could not get the username: ") + std::strerror(lookupError != 0 ? lookupError : loginError);
    FLUMEN_LOG(ERROR) << line;
    ReportToStandardError(line);
    return "<UNKNOWN_USER>";
}

std::string IdentifyUser() {
    // The user first, so that its failure line comes first.
    const std::string user = GetCurrentUserName();
    return user + "@" + GetHostName();
}

}  // namespace API
