// The retransmission policy of the DHCP clients and its text forms.
#pragma once

#include <cstdint>
#include <string>

namespace API {

enum class RetransmissionPolicy : std::int32_t { Unknown = 0, RfcSuggested = 1, FixedTiming = 2 };

// "Unknown", "RfcSuggested", "FixedTiming"; another value throws
// InvalidEnumException<RetransmissionPolicy>.
std::string ConvertRetransmissionPolicyToString(RetransmissionPolicy policy);
// Ignores letter case; no match throws ParseEnumException
// ("RetransmissionPolicy: <text>").
RetransmissionPolicy ConvertRetransmissionPolicyFromString(const std::string& text);

// The number a DHCP client sends for a policy: 110 for RfcSuggested, 120 for
// FixedTiming. Unknown throws InvalidArgumentException ("Unknown policy
// cannot be set"), any other value the same with "Unknown policy!".
std::int32_t RetransmissionPolicyToWire(RetransmissionPolicy policy);
// What a DHCP client reads: 110 and 120 as above, every other number Unknown.
RetransmissionPolicy RetransmissionPolicyFromWire(std::int32_t wire);

}  // namespace API
