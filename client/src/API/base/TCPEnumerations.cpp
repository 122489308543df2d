/*
 * Text forms of the TCP congestion avoidance algorithms and connection states, with conversion to
 * text, parsing back and stream output. Each enum has one table that both conversion and parsing
 * read.
 */
#include "flumen/api/TCPEnumerations.h"

#include <ostream>

#include "flumen/api/EnumConversion.h"

namespace API {
namespace {

using Algorithm = TCPCongestionAvoidanceAlgorithm;
// Names are lowercase with hyphens; parsing compares them lowercased as well.
constexpr Detail::EnumText<Algorithm> kAlgorithms[] = {
    {Algorithm::None, "none"},
    {Algorithm::NewReno, "newreno"},
    {Algorithm::NewRenoWithCubic, "newreno-with-cubic"},
    {Algorithm::Sack, "sack"},
    {Algorithm::SackWithCubic, "sack-with-cubic"},
};

using State = TCPConnectionState;
// Each text is its enumerator's own name.
constexpr Detail::EnumText<State> kStates[] = {
    {State::CLOSED, "CLOSED"},         {State::LISTEN, "LISTEN"},         {State::SYN_RECEIVED, "SYN_RECEIVED"},
    {State::SYN_SENT, "SYN_SENT"},     {State::ESTABLISHED, "ESTABLISHED"}, {State::FIN_WAIT_1, "FIN_WAIT_1"},
    {State::FIN_WAIT_2, "FIN_WAIT_2"}, {State::CLOSING, "CLOSING"},       {State::CLOSE_WAIT, "CLOSE_WAIT"},
    {State::LAST_ACK, "LAST_ACK"},     {State::TIME_WAIT, "TIME_WAIT"},
};

}  // namespace

std::string ConvertTCPCongestionAvoidanceAlgorithmToString(TCPCongestionAvoidanceAlgorithm algorithm) {
    return Detail::EnumToText<Algorithm>(kAlgorithms, algorithm);
}

TCPCongestionAvoidanceAlgorithm ParseTCPCongestionAvoidanceAlgorithmFromString(std::string text) {
    // Both sides are lowered before comparing, so "NewReno" finds newreno; an unknown name is
    // reported with the text as given.
    const std::string wanted = StringToLower(text);
    for (const auto& entry : kAlgorithms)
        if (StringToLower(entry.text) == wanted) return entry.value;
    throw PrivateExceptions::InvalidCongestionAvoider(text);
}

std::ostream& operator<<(std::ostream& os, TCPCongestionAvoidanceAlgorithm algorithm) {
    return os << ConvertTCPCongestionAvoidanceAlgorithmToString(algorithm);
}

std::string ConvertTCPConnectionStateToString(TCPConnectionState state) {
    return Detail::EnumToText<State>(kStates, state);
}

TCPConnectionState ParseTCPConnectionStateFromString(const std::string& text) {
    // States match exactly, so "established" throws ParseEnumException while "ESTABLISHED" parses.
    for (const auto& entry : kStates)
        if (text == entry.text) return entry.value;
    throw PrivateExceptions::ParseEnumException(text);
}

std::ostream& operator<<(std::ostream& os, TCPConnectionState state) {
    return os << ConvertTCPConnectionStateToString(state);
}

}  // namespace API
