// Tells an older test server from an unreachable one: does anything on a host
// accept a TCP connection on a port? Nothing is sent or read.
#pragma once

#include <cstdint>
#include <string>

namespace API::CommunicationCompatibility {

// True when a TCP connection to the first address that `host` resolves to
// could be opened (it is closed at once). Resolution and connection failures
// give false. Blocks for the whole attempt; the system's own connect time-out applies.
bool CheckServer(const std::string& host, std::int32_t port);
// Port 9001, where servers of the 1.x generation listen.
bool CheckServer1x(const std::string& host);
// Port 9002, where servers of the 2.x generation listen.
bool CheckServer2x(const std::string& host);

}  // namespace API::CommunicationCompatibility
