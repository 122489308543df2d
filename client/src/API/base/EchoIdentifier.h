// The process-wide echo identifier sequences: one for IPv4 echo sessions, one
// for IPv6. Each starts at a random value and counts up with 16-bit wrap.
#pragma once

#include <cstdint>

namespace API::Detail {

enum class EchoFamily { IPv4, IPv6 };

// The current value of the family's sequence (0 to 65535); the sequence then
// moves on by one. Safe from any thread.
int NextEchoIdentifier(EchoFamily family);

// Sets where the family's sequence stands (for tests that follow it).
void EchoIdentifierStartSet(EchoFamily family, std::uint16_t next);

}  // namespace API::Detail
