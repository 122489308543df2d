// Readable type names and text replacement, the building blocks of command naming.
#pragma once

#include <string>

namespace Corvane::RPC {

// The fully qualified type name for a compiler type-information name; the input
// itself when it cannot be demangled.
std::string Demangle(const char* name);

// Replaces every non-overlapping occurrence of `search` in `text`, scanning left
// to right; inserted text is never scanned again. An empty search text changes nothing.
void Replace(std::string& text, const std::string& search, const std::string& replacement);

}  // namespace Corvane::RPC
