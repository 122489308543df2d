// What the DHCP clients of a port share on the wire: the retransmission
// policy, and the twenty timing values of the DHCPv6 client.
#pragma once

#include <cstdint>

namespace Corvane::Communication {

namespace DHCPv4 {
// Carried as one 32-bit integer; a server may answer other numbers too.
enum class RetransmissionPolicy : std::int32_t { Unknown = 100, RfcSuggested = 110, FixedTiming = 120 };
}  // namespace DHCPv4

namespace DHCPv6 {
using RetransmissionPolicy = DHCPv4::RetransmissionPolicy;
}  // namespace DHCPv6

}  // namespace Corvane::Communication

// The DHCPv6 timing values, one per message kind and parameter, in the order
// in which a description lists them: X(Message, Parameter, Type), the member
// being named Message##Parameter. Times and durations are
// nanoseconds, MaxRetries a count of resends.
#define FLUMEN_DHCPV6_TIMINGS(X)                                                                        \
    X(Solicit, InitialTimeout, std::int64_t)                                                              \
    X(Solicit, MaxTimeout, std::int64_t)                                                                  \
    X(Solicit, MaxRetries, std::int32_t)                                                                  \
    X(Solicit, MaxDuration, std::int64_t)                                                                 \
    X(Request, InitialTimeout, std::int64_t)                                                              \
    X(Request, MaxTimeout, std::int64_t)                                                                  \
    X(Request, MaxRetries, std::int32_t)                                                                  \
    X(Request, MaxDuration, std::int64_t)                                                                 \
    X(Confirm, InitialTimeout, std::int64_t)                                                              \
    X(Confirm, MaxTimeout, std::int64_t)                                                                  \
    X(Confirm, MaxRetries, std::int32_t)                                                                  \
    X(Confirm, MaxDuration, std::int64_t)                                                                 \
    X(Renew, InitialTimeout, std::int64_t)                                                                \
    X(Renew, MaxTimeout, std::int64_t)                                                                    \
    X(Renew, MaxRetries, std::int32_t)                                                                    \
    X(Renew, MaxDuration, std::int64_t)                                                                   \
    X(Inform, InitialTimeout, std::int64_t)                                                               \
    X(Inform, MaxTimeout, std::int64_t)                                                                   \
    X(Inform, MaxRetries, std::int32_t)                                                                   \
    X(Inform, MaxDuration, std::int64_t)
