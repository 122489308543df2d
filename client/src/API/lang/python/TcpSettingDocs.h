// The doc strings of the TCP settings that the HTTP clients and servers, single
// and multi-session, word alike. Where a class words one its own way (a range,
// what a refusal raises), its binding file keeps its own text.
#pragma once

#include "DocStrings.h"

namespace tcpSettingDoc {

// Every client and server.
constexpr const char* MaximumSegmentSizeGet = FLUMEN_GETTER_DOC("Returns the TCP maximum segment size.", "Bytes",
                                                                "int");
constexpr const char* ReceiveWindowInitialSizeGet = FLUMEN_GETTER_DOC("Returns the initial TCP receive window.",
                                                                      "Bytes", "int");
constexpr const char* ReceiveWindowScalingEnable = FLUMEN_SETTER_DOC("Switches TCP window scaling.", "On or off",
                                                                     "bool");
constexpr const char* ReceiveWindowScalingValueGet = FLUMEN_GETTER_DOC("Returns the TCP receive window scale.",
                                                                       "The shift count", "int");
constexpr const char* SlowStartThresholdGet = FLUMEN_GETTER_DOC("Returns the initial TCP slow-start threshold.",
                                                                "The threshold", "int");
constexpr const char* TcpCongestionAvoidanceAlgorithmSet = FLUMEN_SETTER_DOC(
    "Sets the TCP congestion avoidance algorithm.", "One of the TCPCongestionAvoidanceAlgorithm_ constants", "int");
constexpr const char* TcpCongestionAvoidanceAlgorithmGet = FLUMEN_GETTER_DOC(
    "Returns the TCP congestion avoidance algorithm.", "One of the TCPCongestionAvoidanceAlgorithm_ constants",
    "int");

// The single-request client and server.
constexpr const char* SlowStartThresholdSet = FLUMEN_SETTER_DOC("Sets the initial TCP slow-start threshold.",
                                                                "The threshold", "int");

// The servers.
constexpr const char* PortGet = FLUMEN_GETTER_DOC("Returns the TCP port listened on.", "The port", "int");

// The servers and the multi-session client.
constexpr const char* ReceiveWindowScalingIsEnabled = FLUMEN_GETTER_DOC("Tells whether TCP window scaling is on.",
                                                                        "True when it is", "bool");
constexpr const char* TcpPragueEnable = FLUMEN_SETTER_DOC("Switches TCP Prague.", "On or off", "bool");
constexpr const char* TcpPragueIsEnabled = FLUMEN_GETTER_DOC("Tells whether TCP Prague is on.", "True when it is",
                                                             "bool");

}  // namespace tcpSettingDoc
