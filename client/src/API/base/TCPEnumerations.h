// The congestion-avoidance algorithm of a test server's TCP stack (travels as
// its lower-case text) and the state of a TCP connection (travels as its number).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace API {

enum class TCPCongestionAvoidanceAlgorithm : std::int32_t {
    None = 0,
    NewReno = 1,
    NewRenoWithCubic = 2,
    Sack = 3,
    SackWithCubic = 4,
};

enum class TCPConnectionState : std::int32_t {
    CLOSED = 1,
    LISTEN = 2,
    SYN_RECEIVED = 3,
    SYN_SENT = 4,
    ESTABLISHED = 5,
    FIN_WAIT_1 = 6,
    FIN_WAIT_2 = 7,
    CLOSING = 8,
    CLOSE_WAIT = 9,
    LAST_ACK = 10,
    TIME_WAIT = 11,
};

// "none", "newreno", "newreno-with-cubic", "sack", "sack-with-cubic"; another
// value throws InvalidEnumException<TCPCongestionAvoidanceAlgorithm>.
std::string ConvertTCPCongestionAvoidanceAlgorithmToString(TCPCongestionAvoidanceAlgorithm algorithm);
// Ignores letter case, nothing else; InvalidCongestionAvoider with the text as given.
TCPCongestionAvoidanceAlgorithm ParseTCPCongestionAvoidanceAlgorithmFromString(std::string text);
std::ostream& operator<<(std::ostream& os, TCPCongestionAvoidanceAlgorithm algorithm);

// The enumerator's name; InvalidEnumException<TCPConnectionState> outside 1..11.
std::string ConvertTCPConnectionStateToString(TCPConnectionState state);
// Exact match, case included; ParseEnumException with the text as given.
TCPConnectionState ParseTCPConnectionStateFromString(const std::string& text);
std::ostream& operator<<(std::ostream& os, TCPConnectionState state);

}  // namespace API
