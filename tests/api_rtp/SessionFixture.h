// A port on a scripted server that answers every command of the RTP and RTCP
// sessions, and a table runner for the sessions' setters.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "../api_servers/ServerFixture.h"
#include "flumen/api/CaptureRawPacket.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/RTCPProtocol.h"
#include "flumen/api/RTPProtocol.h"
#include "flumen/communication/RTCPTypes.h"
#include "flumen/communication/RTPTypes.h"

namespace SessionTest {

using namespace ApiServersTest;
using Bytes = std::vector<std::uint8_t>;
using Node = RecursiveAttribute;

inline const std::vector<std::string> kRtpCommands = {
    "RTP.StartInbound", "RTP.StopInbound", "RTP.StartOutbound", "RTP.SetRemoteAddress", "RTP.SetRemotePort",
    "RTP.SetLocalPort", "RTP.SetLocalSSRC", "RTP.SetOutboundInterPacketGap", "RTP.SetOutboundMinimumPacketSize",
    "RTP.SetOutboundSecret", "RTP.SetOutboundPad", "RTP.SetOutboundEncryptionProtocol",
    "RTP.SetOutboundAuthenticationProtocol", "RTP.SetOutboundLossFraction", "RTP.SetOutboundContributingSources",
    "RTP.SetOutboundInitialTimeStamp", "RTP.SetOutboundPayloadBlock", "RTP.SetOutboundForceWrongMac",
    "RTP.SetInboundTimeStampUnits", "RTP.SetInboundSecret", "RTP.SetInboundPad", "RTP.SetInboundEncryptionProtocol",
    "RTP.SetInboundAuthenticationProtocol", "RTP.SetInboundPayloadBufferSize"};

inline const std::vector<std::string> kRtcpCommands = {
    "RTCP.SetRemoteIP", "RTCP.SetRemotePort", "RTCP.StartOutbound", "RTCP.WatchRTPSession", "RTCP.SetLocalPort",
    "RTCP.SetLocalSSRC", "RTCP.SetPacketizationPeriod", "RTCP.SetSessionBandwidth", "RTCP.SetTimestampUnit",
    "RTCP.SetControlTrafficFrag", "RTCP.SetSDESCName", "RTCP.SetSDESName", "RTCP.SetSDESEmail",
    "RTCP.SetSDESPhone", "RTCP.SetSDESLoc", "RTCP.SetSDESTool", "RTCP.SetSDESNote", "RTCP.SetSDESSendCName",
    "RTCP.SetSDESSendName", "RTCP.SetSDESSendEmail", "RTCP.SetSDESSendPhone", "RTCP.SetSDESSendLoc",
    "RTCP.SetSDESSendNote", "RTCP.SetSDESSendTool", "RTCP.SetInboundSecret", "RTCP.SetInboundPad",
    "RTCP.SetOutboundSecret", "RTCP.SetOutboundPad", "RTCP.SetInboundEncryptionProtocol",
    "RTCP.SetOutboundEncryptionProtocol", "RTCP.SetInboundAuthenticationProtocol",
    "RTCP.SetOutboundAuthenticationProtocol", "RTCP.SetMinRtcpPacketSize", "RTCP.SetWrongRtcpMacBytes",
    "RTCP.SetDisableRtcpReports", "RTCP.SetDisableRtcpBye", "RTCP.SetEnableRtcpXr", "RTCP.SetSequenceNumbers",
    "RTCP.SetOutboundCaptureId"};

inline Node Int32(std::int32_t v) { return Node(Node::Int32List{v}); }
inline Node Int64(std::int64_t v) { return Node(Node::Int64List{v}); }
inline Node Double(double v) { return Node(Node::DoubleList{v}); }
inline Node String(std::string v) { return Node(Node::StringList{std::move(v)}); }
inline Node List(Node::Children children = {}) { return Node(std::move(children)); }

// The text a getter's value reads as in these tests.
template <class T>
std::string Text(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<T, std::vector<std::int64_t>>) {
        std::string text;
        for (std::int64_t v : value) text += (text.empty() ? "" : ",") + std::to_string(v);
        return "[" + text + "]";
    } else {
        std::ostringstream os;
        os << value;
        return os.str();
    }
}

// Answers every session command; "RTP.Create", "RTCP.Create" and
// "Capture.Add" with ids from 500, 600 and 700. `without` stays unknown.
inline void ServeSessions(ScriptedServer& server, const std::set<std::string>& without = {}) {
    auto ids = std::make_shared<std::int64_t>(0);
    server.on("RTP.Create", [ids](const Node&) { return Pack(RemoteId(500 + (*ids)++)); });
    server.on("RTCP.Create", [ids](const Node&) { return Pack(RemoteId(600 + (*ids)++)); });
    server.on("Capture.Add", [ids](const Node&) { return Pack(RemoteId(700 + (*ids)++)); });
    for (const auto* list : {&kRtpCommands, &kRtcpCommands})
        for (const std::string& name : *list)
            if (!without.count(name)) server.reply(name, Pack());
    server.reply("RTP.GetInboundResults", List());
    server.reply("RTP.GetOutboundResult", List({Node(Node::Int32List{}), Node(Node::Int64List{})}));
    server.reply("RTP.GetLastPackets", List());
    server.reply("RTCP.GetInboundResults", List());
    server.reply("RTCP.GetOutboundResult", List({Int64(0)}));
    server.reply("RTCP.GetInboundCaptureId", Pack(std::int64_t{0}));
}

class SessionTest : public ServerTest {
protected:
    SessionTest() {
        ServeSessions(server);
        port = Connect()->InterfaceGetByName("trunk-1-2")->PortCreate();
        server.clearCalls();
    }

    // The argument trees of the requests, in order.
    std::vector<Node> ArgumentsOf(const std::string& name) const { return server.argumentsOf(name); }

    API::FlumenPort* port = nullptr;
};

// One setter of a session: the call, the command and the value node it sends
// after the session's id, and (for a setter that keeps its value) the getter's
// text before and after.
template <class Session>
struct SetterCase {
    std::string command;
    std::function<void(Session&)> set;
    Node value;
    std::function<std::string(const Session&)> get = {};
    std::string before = {};
    std::string after = {};
};

// Runs each case on a new session: a refused command leaves the getter as it
// was; a taken one sends exactly the command with the id and the value, and
// the getter answers the new value.
template <class Session>
void CheckSetters(ScriptedServer& server, const std::function<Session*()>& make,
                  const std::vector<SetterCase<Session>>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Session* session = make();
        const std::int64_t id = session->getRemoteId().asInt64();
        if (c.get) {
            EXPECT_EQ(c.get(*session), c.before);
        }

        server.fail(c.command, {"DomainError", "ConfigError", "InvalidConfig"}, "refused");
        EXPECT_THROW(c.set(*session), API::ConfigError);
        if (c.get) {
            EXPECT_EQ(c.get(*session), c.before);
        }

        server.reply(c.command, Pack());
        server.clearCalls();
        c.set(*session);
        EXPECT_EQ(Requests(server), std::vector<std::string>{c.command});
        const auto arguments = server.argumentsOf(c.command);
        ASSERT_EQ(arguments.size(), 1u);
        const auto& elements = arguments[0].template elements<Node>();
        ASSERT_EQ(elements.size(), 2u);
        EXPECT_EQ(FirstId(arguments[0]), id);
        EXPECT_EQ(elements[1], c.value);
        if (c.get) {
            EXPECT_EQ(c.get(*session), c.after);
        }
    }
}

}  // namespace SessionTest
