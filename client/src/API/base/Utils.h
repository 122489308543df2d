// The API's small shared helpers: readable type names, lower-casing, text
// replacement, hex text and bytes, and who and where the user is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace API {

// The readable, qualified type name for a compiler type-information name; the
// input when it does not demangle, and the empty text for a null pointer.
std::string Demangle(const char* name);

// Every byte mapped by the C library's lower-case mapping.
std::string StringToLower(std::string text);

// Replaces every occurrence of `search`, left to right; inserted text is never
// searched again. An empty `search` changes nothing.
void SearchAndReplace(std::string& text, const std::string& search, const std::string& replacement);

// A blank or a horizontal TAB.
bool IsSpace(char c);

// Hex text to bytes: blanks and TABs anywhere are ignored and every "0x" is
// removed; then an odd number of digits is std::invalid_argument ("Byte string
// length is not an even number: <text>") and a non-hex character
// std::out_of_range ("Byte string contains non-hexadecimal characters: <text>").
std::vector<std::uint8_t> HexTextToBytes(const std::string& text);

// The same into a new array owned by the caller (released with delete[], also
// when the count is 0); returns the number of bytes.
std::int32_t ConvertStringToByteString(const std::string& text, std::uint8_t** bytes);

// Two lower-case hex digits per byte, no separator.
std::string ToHexString(std::uint8_t byte);
std::string ToHexString(const std::uint8_t* bytes, std::size_t count);
std::string ToHexString(const std::vector<std::uint8_t>& bytes);

// The local host's name, or "<UNKNOWN_HOST>" (the failure is logged and
// written to standard error).
std::string GetHostName();
// The login name of the session, else that of the effective user, or
// "<UNKNOWN_USER>" (the failure is logged and written to standard error).
std::string GetCurrentUserName();
// "<user>@<host>", asked anew on every call.
std::string IdentifyUser();

}  // namespace API
