// The multi-session HTTP client's local copy, status and enumerations, and
// the server's caches, port check and status.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/InvalidEnumException.h"
#include "HttpMultiFixture.h"

using namespace HttpMultiTest;

namespace {

// Groups the multi-session client tests under the multi-server fixture; this class adds nothing of
// its own.
class HttpMultiClients : public HttpMultiServerTest {};

// How a client's getter answers.
enum class Keeping {
    Local,      // never asks; the setter's value or the default
    AskOnce,    // asks while it holds nothing, then keeps the answer
    EveryCall,  // asks at every read, also after the setter
    Prague,     // asks at every read until the setter ran once
};

// One row of the getter table. The set and get members wrap the client's typed methods so that
// every row runs through the same int64 code, whatever the real parameter type is.
struct ClientKeepingCase {
    const char* name;
    Keeping keeping;
    const char* setCommand;
    const char* getCommand;  // "" for a local getter
    std::int64_t initial;    // the default, or the scripted answer
    // Written by the setter. For every rule but EveryCall it is also the value the getter must
    // give back afterwards.
    std::int64_t setValue;
    std::function<void(API::HTTPMultiClient&, std::int64_t)> set;
    std::function<std::int64_t(API::HTTPMultiClient&)> get;
};

// Rows are grouped by rule. LocalPortRange sets the pair (value, 20000) and reads back only its
// first element. RemotePort writes -1 and expects -1 back unchanged from the local copy.
std::vector<ClientKeepingCase> ClientKeepingCases() {
    using C = API::HTTPMultiClient;
    // Narrows to int32 for the setters that take one; every value in the table fits in that range.
    auto i32 = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
    return {
        {"Duration", Keeping::Local, "SetTotalDuration", "", 0, 5, [](C& c, std::int64_t v) { c.DurationSet(v); },
         [](C& c) { return c.DurationGet(); }},
        {"Size", Keeping::Local, "SetTotalSize", "", 0, 6, [](C& c, std::int64_t v) { c.SizeSet(v); },
         [](C& c) { return c.SizeGet(); }},
        {"SessionRateLimit", Keeping::Local, "SetSessionRateLimit", "", 0, 7,
         [](C& c, std::int64_t v) { c.SessionRateLimitSet(v); }, [](C& c) { return c.SessionRateLimitGet(); }},
        {"MaximumConcurrentRequests", Keeping::Local, "SetMaximumConcurrentRequests", "", 1, 20,
         [i32](C& c, std::int64_t v) { c.MaximumConcurrentRequestsSet(i32(v)); },
         [](C& c) { return std::int64_t{c.MaximumConcurrentRequestsGet()}; }},
        {"RemotePort", Keeping::Local, "SetRemotePort", "", 0, -1,
         [i32](C& c, std::int64_t v) { c.RemotePortSet(i32(v)); }, [](C& c) { return std::int64_t{c.RemotePortGet()}; }},
        {"FlowLabel", Keeping::Local, "SetFlowLabel", "", 0, 9, [i32](C& c, std::int64_t v) { c.FlowLabelSet(i32(v)); },
         [](C& c) { return std::int64_t{c.FlowLabelGet()}; }},
        {"MaximumConcurrentConnectionAttempts", Keeping::AskOnce, "SetMaximumConcurrentConnectionAttempts",
         "GetMaximumConcurrentConnectionAttempts", 3, 8,
         [i32](C& c, std::int64_t v) { c.MaximumConcurrentConnectionAttemptsSet(i32(v)); },
         [](C& c) { return std::int64_t{c.MaximumConcurrentConnectionAttemptsGet()}; }},
        {"ReceiveWindowScalingValue", Keeping::AskOnce, "SetReceiveWindowScale", "GetReceiveWindowScale", 4, 2,
         [i32](C& c, std::int64_t v) { c.ReceiveWindowScalingValueSet(i32(v)); },
         [](C& c) { return std::int64_t{c.ReceiveWindowScalingValueGet()}; }},
        {"MaximumSegmentSize", Keeping::AskOnce, "SetMaximumSegmentSize", "GetMaximumSegmentSize", 1460, 536,
         [i32](C& c, std::int64_t v) { c.MaximumSegmentSizeSet(i32(v)); },
         [](C& c) { return std::int64_t{c.MaximumSegmentSizeGet()}; }},
        {"LocalPortRange", Keeping::AskOnce, "SetLocalPortRange", "GetLocalPortRange", 1024, 30000,
         [i32](C& c, std::int64_t v) { c.LocalPortRangeSet(i32(v), 20000); },
         [](C& c) { return std::int64_t{c.LocalPortRangeGet().at(0)}; }},
        {"HttpMethod", Keeping::AskOnce, "SetHTTPMethod", "GetHTTPMethod", 2, 5,
         [](C& c, std::int64_t v) { c.HttpMethodSet(static_cast<API::HTTPRequestMethod>(v)); },
         [](C& c) { return static_cast<std::int64_t>(c.HttpMethodGet()); }},
        {"SamplingIntervalDuration", Keeping::AskOnce, "SetSnapshotInterval", "GetSnapshotInterval", 1000000000, 5,
         [](C& c, std::int64_t v) { c.SamplingIntervalDurationSet(v); },
         [](C& c) { return c.SamplingIntervalDurationGet(); }},
        {"SamplingBufferLength", Keeping::AskOnce, "SetSnapshotBufferLength", "GetSnapshotBufferLength", 10, 50,
         [](C& c, std::int64_t v) { c.SamplingBufferLengthSet(v); }, [](C& c) { return c.SamplingBufferLengthGet(); }},
        {"ReceiveWindowInitialSize", Keeping::EveryCall, "SetInitialWindowSize", "GetInitialWindowSize", 65535, 100,
         [i32](C& c, std::int64_t v) { c.ReceiveWindowInitialSizeSet(i32(v)); },
         [](C& c) { return std::int64_t{c.ReceiveWindowInitialSizeGet()}; }},
        {"ReceiveWindowScaling", Keeping::EveryCall, "SetWindowScaleEnabled", "IsWindowScaleEnabled", 1, 0,
         [](C& c, std::int64_t v) { c.ReceiveWindowScalingEnable(v != 0); },
         [](C& c) { return std::int64_t{c.ReceiveWindowScalingIsEnabled()}; }},
        {"SlowStartThreshold", Keeping::EveryCall, "SetSlowStartThreshold", "GetSlowStartThreshold", 4000, 10,
         [i32](C& c, std::int64_t v) { c.SlowStartThresholdSet(i32(v)); },
         [](C& c) { return std::int64_t{c.SlowStartThresholdGet()}; }},
        {"TcpCongestionAvoidanceAlgorithm", Keeping::EveryCall, "SetCongestionAvoidanceAlgorithm",
         "GetCongestionAvoidanceAlgorithm", 1, 3,
         [](C& c, std::int64_t v) { c.TcpCongestionAvoidanceAlgorithmSet(static_cast<API::TCPCongestionAvoidanceAlgorithm>(v)); },
         [](C& c) { return static_cast<std::int64_t>(c.TcpCongestionAvoidanceAlgorithmGet()); }},
        {"TcpPrague", Keeping::Prague, "SetPragueEnabled", "IsPragueEnabled", 0, 1,
         [](C& c, std::int64_t v) { c.TcpPragueEnable(v != 0); }, [](C& c) { return std::int64_t{c.TcpPragueIsEnabled()}; }},
    };
}

// Each row uses three new clients: one read twice without a set, one read after its setter, and
// one whose setter the server refuses.
TEST_F(HttpMultiClients, EachGetterKeepsWhatItsRuleSays) {
    for (const ClientKeepingCase& row : ClientKeepingCases()) {
        SCOPED_TRACE(row.name);
        const std::string get = std::string("HTTP.MultiClient.") + row.getCommand;
        const std::string set = std::string("HTTP.MultiClient.") + row.setCommand;
        // Example: a Prague row asks on the first read and again on the second, but not after the
        // set. So the untouched client sends the get command twice, and the set client sends only
        // the set command.
        const bool asksFirst = row.keeping != Keeping::Local;
        const bool asksAgain = row.keeping == Keeping::EveryCall || row.keeping == Keeping::Prague;
        const bool asksAfterSet = row.keeping == Keeping::EveryCall;

        API::HTTPMultiClient& fresh = NewMultiClient();
        // Clears the log after creation so the create command is not counted among the getter's
        // requests.
        server.clearCalls();
        EXPECT_EQ(row.get(fresh), row.initial);
        // A Local row's get string is only the bare prefix, but it is never expected in the log.
        EXPECT_EQ(Sent(), asksFirst ? std::vector<std::string>{get} : std::vector<std::string>{});
        server.clearCalls();
        row.get(fresh);
        EXPECT_EQ(Sent(), asksAgain ? std::vector<std::string>{get} : std::vector<std::string>{});

        API::HTTPMultiClient& set_ = NewMultiClient();
        server.clearCalls();
        row.set(set_, row.setValue);
        const std::int64_t read = row.get(set_);
        // The set command goes out for every rule, Local included; only an EveryCall read follows
        // it to the server.
        EXPECT_EQ(Sent(), asksAfterSet ? (std::vector<std::string>{set, get}) : std::vector<std::string>{set});
        // EveryCall reads come from the server, which still answers the scripted initial value, so
        // only the other rules can compare the read with setValue.
        if (!asksAfterSet) {
            EXPECT_EQ(read, row.setValue);
        }

        API::HTTPMultiClient& refused = NewMultiClient();
        // A refused setter raises ConfigError and leaves the getter at its initial value, so
        // nothing of the refused value is kept.
        server.fail(set, {"ConfigError", "InvalidConfig"}, "refused");
        EXPECT_THROW(row.set(refused, row.setValue), API::ConfigError);
        EXPECT_EQ(row.get(refused), row.initial);
        // Puts the empty answer back so the scripted failure stays limited to the refused client.
        server.reply(set, Pack());
    }
}

// A set value of zero does not count as known: the next read asks the server once, and from then
// on it keeps the 1460 it was given.
TEST_F(HttpMultiClients, ZeroSegmentSizeAndAnEmptyRangeCountAsNotKnown) {
    API::HTTPMultiClient& client = NewMultiClient();
    client.MaximumSegmentSizeSet(0);
    server.clearCalls();
    EXPECT_EQ(client.MaximumSegmentSizeGet(), 1460);
    EXPECT_EQ(client.MaximumSegmentSizeGet(), 1460);
    EXPECT_EQ(Sent(), std::vector<std::string>{"HTTP.MultiClient.GetMaximumSegmentSize"});

    // An empty range is never kept, so both reads ask the server again. After a set, the pair
    // comes back in the order it was given.
    server.reply("HTTP.MultiClient.GetLocalPortRange", Pack(std::vector<std::int32_t>{}));
    server.clearCalls();
    EXPECT_TRUE(client.LocalPortRangeGet().empty());
    EXPECT_TRUE(client.LocalPortRangeGet().empty());
    EXPECT_EQ(Sent().size(), 2u);
    client.LocalPortRangeSet(30000, 20000);
    EXPECT_EQ(client.LocalPortRangeGet(), (std::vector<std::int32_t>{30000, 20000}));
}

// Wire values 100 to 140, in steps of ten, map to the five statuses. Both 105, which falls between
// them, and 150, which lies beyond them, raise InvalidEnumException naming the full wire type and
// the number.
TEST_F(HttpMultiClients, StatusTranslatesTheWireValuesAndRefusesOthers) {
    API::HTTPMultiClient& client = NewMultiClient();
    const std::pair<std::int32_t, API::HTTPMultiClientStatus> known[] = {
        {100, API::HTTPMultiClientStatus::Configuration}, {110, API::HTTPMultiClientStatus::Scheduled},
        {120, API::HTTPMultiClientStatus::Running},       {130, API::HTTPMultiClientStatus::Finished},
        {140, API::HTTPMultiClientStatus::Stopped}};
    for (const auto& [wire, status] : known) {
        server.reply("HTTP.MultiClient.GetStatus", Pack(wire));
        EXPECT_EQ(client.StatusGet(), status);
    }
    for (std::int32_t wire : {105, 150}) {
        server.reply("HTTP.MultiClient.GetStatus", Pack(wire));
        try {
            client.StatusGet();
            ADD_FAILURE() << wire;
        } catch (const API::InvalidEnumException<MC::Status>& error) {
            EXPECT_EQ(error.GetAdditionalInfo(),
                      "Corvane::Communication::HTTP::MultiClient::Status: " + std::to_string(wire));
        }
    }
    // Streaming an unknown client status throws before anything reaches the stream, unlike the
    // server status, which prints a marker instead.
    std::ostringstream os;
    EXPECT_THROW(os << static_cast<API::HTTPMultiClientStatus>(5), API::InvalidEnumException<API::HTTPMultiClientStatus>);
    EXPECT_EQ(os.str(), "");
    os << API::HTTPMultiClientStatus::Running;
    EXPECT_EQ(os.str(), "Running");
}

// The method travels in upper case whether it is given as a lower-case string or as an enum, and
// the algorithm travels as a hyphenated lower-case name.
TEST_F(HttpMultiClients, MethodAndAlgorithmTravelAsTheirCanonicalNames) {
    API::HTTPMultiClient& client = NewMultiClient();
    server.clearCalls();
    client.HttpMethodSet(std::string("put"));
    client.HttpMethodSet(API::HTTPRequestMethod::Get);
    client.TcpCongestionAvoidanceAlgorithmSet(API::TCPCongestionAvoidanceAlgorithm::NewRenoWithCubic);
    // Reads each recorded call of the command as a remote id followed by one string, and collects
    // the strings in call order.
    const auto texts = [this](const char* command) {
        std::vector<std::string> sent;
        for (const RecursiveAttribute& arguments : server.argumentsOf(command)) {
            RemoteId id;
            std::string text;
            Corvane::RPC::Detail::UnpackStructImpl(arguments, id, text);
            sent.push_back(text);
        }
        return sent;
    };
    EXPECT_EQ(texts("HTTP.MultiClient.SetHTTPMethod"), (std::vector<std::string>{"PUT", "GET"}));
    EXPECT_EQ(texts("HTTP.MultiClient.SetCongestionAvoidanceAlgorithm"),
              std::vector<std::string>{"newreno-with-cubic"});
    // The algorithm getter asks the server again, and its scripted answer is NewReno, not the
    // value just set.
    EXPECT_EQ(client.TcpCongestionAvoidanceAlgorithmGet(), API::TCPCongestionAvoidanceAlgorithm::NewReno);

    // Each bad input below raises in the client itself before anything is sent, so the log must
    // stay empty.
    server.clearCalls();
    EXPECT_THROW(client.HttpMethodSet(std::string("FETCH")), API::PrivateExceptions::ParseEnumException);
    EXPECT_THROW(client.HttpMethodSet(static_cast<API::HTTPRequestMethod>(8)),
                 API::InvalidEnumException<API::HTTPRequestMethod>);
    EXPECT_THROW(client.TcpCongestionAvoidanceAlgorithmSet(static_cast<API::TCPCongestionAvoidanceAlgorithm>(5)),
                 API::InvalidEnumException<API::TCPCongestionAvoidanceAlgorithm>);
    EXPECT_TRUE(Sent().empty());
    // The method getter still gives the last accepted value, Get, because the refused calls
    // changed nothing.
    EXPECT_EQ(client.HttpMethodGet(), API::HTTPRequestMethod::Get);
    // A reply of cubic alone is not a name the client maps to an algorithm, so the getter raises
    // InvalidCongestionAvoider.
    server.reply("HTTP.MultiClient.GetCongestionAvoidanceAlgorithm", Pack(std::string("cubic")));
    EXPECT_THROW(client.TcpCongestionAvoidanceAlgorithmGet(), API::PrivateExceptions::InvalidCongestionAvoider);
}

// The description is built from the local copy: it sends nothing and shows the defaults of a new
// client.
TEST_F(HttpMultiClients, TheDescriptionReadsTheLocalCopyOnly) {
    API::HTTPMultiClient& client = NewMultiClient();
    server.clearCalls();
    const std::string description = client.DescriptionGet();
    EXPECT_TRUE(Sent().empty());
    for (const char* line : {"NumberOfConnections: 1", "CumulativeConnectionLimit: 0", "RemotePort: 0"})
        EXPECT_NE(description.find(line), std::string::npos) << line;
}

class HttpMultiServers : public HttpMultiServerTest {};

// Three server getters ask once and keep the answer. Port and slow-start threshold are filled by
// their setters and read back without asking. Prague asks at every read until its setter runs.
TEST_F(HttpMultiServers, GettersAskOnceAndSettersFillTheCache) {
    API::HTTPMultiServer& multi = NewMultiServer();
    server.clearCalls();
    EXPECT_EQ(multi.MaximumSegmentSizeGet(), 1460);
    EXPECT_EQ(multi.MaximumSegmentSizeGet(), 1460);
    EXPECT_TRUE(multi.ReceiveWindowScalingIsEnabled());
    EXPECT_TRUE(multi.ReceiveWindowScalingIsEnabled());
    EXPECT_EQ(multi.TcpCongestionAvoidanceAlgorithmGet(), API::TCPCongestionAvoidanceAlgorithm::NewReno);
    EXPECT_EQ(multi.TcpCongestionAvoidanceAlgorithmGet(), API::TCPCongestionAvoidanceAlgorithm::NewReno);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.MultiServer.GetMaximumSegmentSize",
                                                "HTTP.MultiServer.IsWindowScaleEnabled",
                                                "HTTP.MultiServer.GetCongestionAvoidanceAlgorithm"}));
    server.clearCalls();
    multi.PortSet(8080);
    multi.SlowStartThresholdSet(12);
    EXPECT_EQ(multi.PortGet(), 8080);
    EXPECT_EQ(multi.SlowStartThresholdGet(), 12);
    EXPECT_FALSE(multi.TcpPragueIsEnabled());
    EXPECT_FALSE(multi.TcpPragueIsEnabled());
    multi.TcpPragueEnable(false);
    EXPECT_FALSE(multi.TcpPragueIsEnabled());
    // The log holds one IsPragueEnabled per read before the set and none after it, followed by the
    // set itself even though it writes false.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.MultiServer.SetPort", "HTTP.MultiServer.SetSlowStartThreshold",
                                                "HTTP.MultiServer.IsPragueEnabled", "HTTP.MultiServer.IsPragueEnabled",
                                                "HTTP.MultiServer.SetPragueEnabled"}));
}

// Zero and negative ports are refused locally with InvalidConfig and nothing is sent. 70000 passes
// the local check and reaches the server, which refuses it, and the port then still reads 80.
TEST_F(HttpMultiServers, PortSetChecksItsLowerBoundOnlyAndKeepsWhatWasRefused) {
    API::HTTPMultiServer& multi = NewMultiServer();
    server.clearCalls();
    EXPECT_THROW(multi.PortSet(0), API::PrivateExceptions::InvalidConfig);
    EXPECT_THROW(multi.PortSet(-1), API::PrivateExceptions::InvalidConfig);
    EXPECT_TRUE(Sent().empty());
    server.fail("HTTP.MultiServer.SetPort", {"ConfigError", "InvalidPortNumber"}, "70000");
    EXPECT_THROW(multi.PortSet(70000), API::ConfigError);
    EXPECT_EQ(Sent(), std::vector<std::string>{"HTTP.MultiServer.SetPort"});
    EXPECT_EQ(multi.PortGet(), 80);
}

// The status is kept locally: a refused Start leaves it Stopped, an accepted Start gives Started,
// and Stop returns it to Stopped.
TEST_F(HttpMultiServers, TheStatusIsLocalAndARefusedStartLeavesItStopped) {
    API::HTTPMultiServer& multi = NewMultiServer();
    server.fail("HTTP.MultiServer.Start", {"ConfigError", "PortNumberAlreadyUsed"}, "80");
    EXPECT_THROW(multi.Start(), API::ConfigError);
    EXPECT_EQ(multi.StatusGet(), API::HTTPMultiServerStatus::Stopped);
    server.reply("HTTP.MultiServer.Start", Pack());
    multi.Start();
    EXPECT_EQ(multi.StatusGet(), API::HTTPMultiServerStatus::Started);
    multi.Stop();
    EXPECT_EQ(multi.StatusGet(), API::HTTPMultiServerStatus::Stopped);
    std::ostringstream os;
    // An unknown server status prints as (Invalid: 2) instead of throwing.
    os << static_cast<API::HTTPMultiServerStatus>(2);
    EXPECT_EQ(os.str(), "(Invalid: 2)");
}

}  // namespace
