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

}  // namespace API
