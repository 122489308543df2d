/*
 * Maps the retransmission policy to its text forms and to the numbers a DHCP client uses, in both
 * directions. Both text conversions share one table, while the wire forms are plain comparisons.
 * Reading a number is lenient, since an unmatched one becomes Unknown, while writing rejects
 * Unknown.
 */
#include "flumen/api/RetransmissionConversions.h"

#include "flumen/api/EnumConversion.h"
#include "flumen/api/ExceptionTree.h"

namespace API {
namespace {
// One row per policy serves both text directions, so a new policy needs only a new row here.
constexpr Detail::EnumText<RetransmissionPolicy> kTexts[] = {
    {RetransmissionPolicy::Unknown, "Unknown"},
    {RetransmissionPolicy::RfcSuggested, "RfcSuggested"},
    {RetransmissionPolicy::FixedTiming, "FixedTiming"},
};
}  // namespace

std::string ConvertRetransmissionPolicyToString(RetransmissionPolicy policy) {
    return Detail::EnumToText<RetransmissionPolicy>(kTexts, policy);
}

RetransmissionPolicy ConvertRetransmissionPolicyFromString(const std::string& text) {
    return Detail::EnumFromTextIgnoringCase<RetransmissionPolicy>(kTexts, text, "RetransmissionPolicy: ");
}

namespace {
constexpr std::int32_t kWireRfcSuggested = 110;
constexpr std::int32_t kWireFixedTiming = 120;
}  // namespace

std::int32_t RetransmissionPolicyToWire(RetransmissionPolicy policy) {
    switch (policy) {
        case RetransmissionPolicy::RfcSuggested: return kWireRfcSuggested;
        case RetransmissionPolicy::FixedTiming: return kWireFixedTiming;
        case RetransmissionPolicy::Unknown:
            throw PrivateExceptions::InvalidArgumentException("Unknown policy cannot be set");
    }
    // Reached only for a value outside the three enumerators, such as one cast from an integer.
    throw PrivateExceptions::InvalidArgumentException("Unknown policy!");
}

RetransmissionPolicy RetransmissionPolicyFromWire(std::int32_t wire) {
    if (wire == kWireRfcSuggested) return RetransmissionPolicy::RfcSuggested;
    if (wire == kWireFixedTiming) return RetransmissionPolicy::FixedTiming;
    return RetransmissionPolicy::Unknown;
}

}  // namespace API
