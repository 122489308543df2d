// A cheap pre-scan of a message body that bounds what parsing it may allocate.
//
// Every nested node, string element and unknown field of a body costs a
// parsed object of some hundred bytes, while it may take only two bytes on the
// wire; a 100 MiB body (or a small compressed one) of tiny entries would make a
// parser allocate many gigabytes. Bodies are therefore refused when they hold
// more entries than any genuine reply does.
#pragma once

#include <cstddef>
#include <string_view>

namespace Corvane::RPC {

inline constexpr std::size_t kMaxBodyEntries = 2097152;

// False when the body holds more than `maxEntries` nested messages, string
// elements and unknown fields together. Bytes that are not a well-formed
// message pass: the parser refuses them itself.
bool WithinEntryBudget(std::string_view body, std::size_t maxEntries = kMaxBodyEntries);

}  // namespace Corvane::RPC
