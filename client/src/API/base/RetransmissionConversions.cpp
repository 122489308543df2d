#include "RetransmissionConversions.h"

#include "EnumConversion.h"

namespace API {
namespace {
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

}  // namespace API
