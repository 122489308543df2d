// An HTTP client of a port: what each getter and setter sends and keeps, the
// port checks, the URI answer, the status, the start type and its schedule,
// the waits, the error text and the order of finalisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/ScheduleGroup.h"
#include "flumen/communication/MalformedReply.h"
#include "HttpFixture.h"

using namespace HttpTest;

namespace {

class HttpClients : public HttpServerTest {};

struct ClientGetter {
    const char* command;  // nullptr: answered locally
    int firstCalls;       // commands sent by the first call
    int secondCalls;      // and by the second
    std::function<void(const API::HTTPClient&)> get;
};

// Each row puts a getter into one of three groups. With counts 0,0 it answers from the client
// alone and shows a new client's default. With 1,0 it asks the server once and then reuses the
// answer. With 1,1 it asks the server on every call.
TEST_F(HttpClients, GettersAnswerLocallyAskOnceOrAskEveryTime) {
    // Every text getter is given the answer "x", so its row can compare against that one string.
    for (const char* text : {"HTTP.Client.GetRequestURI", "HTTP.Client.GetRemoteAddress", "HTTP.Client.GetClientId",
                             "HTTP.Client.GetServerId", "HTTP.Client.GetServerClientId"})
        server.reply(text, Pack(std::string("x")));
    // Every 32-bit number getter is given the answer 7.
    for (const char* number :
         {"HTTP.Client.GetLocalPort", "HTTP.Client.GetRemotePort", "HTTP.Client.GetMaximumSegmentSize",
          "HTTP.Client.GetInitialWindowSize", "HTTP.Client.GetReceiveWindowScale", "HTTP.Client.GetSlowStartThreshold"})
        server.reply(number, Pack(std::int32_t{7}));
    // The four history-sampling getters read 64-bit values, so they are given a packed
    // std::int64_t of 9.
    for (const char* wide : {"HTTP.Client.GetHistoryIntervalDuration", "HTTP.Client.GetHistoryBufferLength",
                             "HTTP.Client.GetTcpHistoryIntervalDuration", "HTTP.Client.GetTcpHistoryBufferLength"})
        server.reply(wide, Pack(std::int64_t{9}));
    server.reply("HTTP.Client.IsWindowScaleEnabled", Pack(true));
    server.reply("HTTP.Client.IsPragueEnabled", Pack(true));
    // The algorithm comes back as the text "SACK", and its row expects the enum value Sack from
    // it.
    server.reply("HTTP.Client.GetCongestionAvoidanceAlgorithm", Pack(std::string("SACK")));
    // The local rows expect the defaults of a client that has never been set: method Get, zero
    // numbers and an empty page.
    const std::vector<ClientGetter> table = {
        {nullptr, 0, 0, [](auto& c) { EXPECT_EQ(c.HttpMethodGet(), API::HTTPRequestMethod::Get); }},
        {nullptr, 0, 0, [](auto& c) { EXPECT_EQ(c.RequestSizeGet(), 0); }},
        {nullptr, 0, 0, [](auto& c) { EXPECT_EQ(c.RequestDurationGet(), 0); }},
        {nullptr, 0, 0, [](auto& c) { EXPECT_EQ(c.RequestRateLimitGet(), 0); }},
        {nullptr, 0, 0, [](auto& c) { EXPECT_EQ(c.RequestPageGet(), ""); }},
        {nullptr, 0, 0, [](auto& c) { EXPECT_EQ(c.TypeOfServiceGet(), 0); }},
        {nullptr, 0, 0, [](auto& c) { EXPECT_EQ(c.FlowLabelGet(), 0); }},
        {"HTTP.Client.GetRequestURI", 1, 1, [](auto& c) { EXPECT_EQ(c.RequestUriGet(), "x"); }},
        {"HTTP.Client.GetLocalPort", 1, 1, [](auto& c) { EXPECT_EQ(c.LocalPortGet(), 7); }},
        {"HTTP.Client.GetRemoteAddress", 1, 0, [](auto& c) { EXPECT_EQ(c.RemoteAddressGet(), "x"); }},
        {"HTTP.Client.GetRemotePort", 1, 0, [](auto& c) { EXPECT_EQ(c.RemotePortGet(), 7); }},
        {"HTTP.Client.GetMaximumSegmentSize", 1, 0, [](auto& c) { EXPECT_EQ(c.MaximumSegmentSizeGet(), 7); }},
        {"HTTP.Client.GetInitialWindowSize", 1, 1, [](auto& c) { EXPECT_EQ(c.ReceiveWindowInitialSizeGet(), 7); }},
        {"HTTP.Client.IsWindowScaleEnabled", 1, 1, [](auto& c) { EXPECT_TRUE(c.ReceiveWindowScalingIsEnabled()); }},
        {"HTTP.Client.GetReceiveWindowScale", 1, 0, [](auto& c) { EXPECT_EQ(c.ReceiveWindowScalingValueGet(), 7); }},
        {"HTTP.Client.GetSlowStartThreshold", 1, 1, [](auto& c) { EXPECT_EQ(c.SlowStartThresholdGet(), 7); }},
        {"HTTP.Client.GetCongestionAvoidanceAlgorithm", 1, 1,
         [](auto& c) { EXPECT_EQ(c.TcpCongestionAvoidanceAlgorithmGet(), API::TCPCongestionAvoidanceAlgorithm::Sack); }},
        {"HTTP.Client.IsPragueEnabled", 1, 1, [](auto& c) { EXPECT_TRUE(c.TcpPragueIsEnabled()); }},
        {"HTTP.Client.GetHistoryIntervalDuration", 1, 0,
         [](auto& c) { EXPECT_EQ(c.HistorySamplingIntervalDurationGet(), 9); }},
        {"HTTP.Client.GetHistoryBufferLength", 1, 0, [](auto& c) { EXPECT_EQ(c.HistorySamplingBufferLengthGet(), 9); }},
        {"HTTP.Client.GetTcpHistoryIntervalDuration", 1, 0,
         [](auto& c) { EXPECT_EQ(c.TcpHistorySamplingIntervalDurationGet(), 9); }},
        {"HTTP.Client.GetTcpHistoryBufferLength", 1, 0,
         [](auto& c) { EXPECT_EQ(c.TcpHistorySamplingBufferLengthGet(), 9); }},
        {"HTTP.Client.GetClientId", 1, 1, [](auto& c) { EXPECT_EQ(c.ClientIdGet(), "x"); }},
        {"HTTP.Client.GetServerId", 1, 1, [](auto& c) { EXPECT_EQ(c.ServerIdGet(), "x"); }},
        {"HTTP.Client.GetServerClientId", 1, 0, [](auto& c) { EXPECT_EQ(c.ServerClientIdGet(), "x"); }},
    };
    // One client serves all rows, so a 1,0 row's second call shows that the first answer was kept.
    const API::HTTPClient& client = NewClient();
    for (const ClientGetter& row : table) {
        SCOPED_TRACE(row.command ? row.command : "local");
        // The call log is cleared before each call, so Sent() holds only what this one getter
        // sent.
        server.clearCalls();
        row.get(client);
        EXPECT_EQ(Sent().size(), static_cast<std::size_t>(row.firstCalls));
        // Local rows have no command to match, so only the count is checked for them.
        if (row.command && row.firstCalls) {
            EXPECT_EQ(Sent().at(0), row.command);
        }
        server.clearCalls();
        row.get(client);
        // The second call tells cached from uncached. No command means the first answer was kept,
        // and one command means the getter asked again.
        EXPECT_EQ(Sent().size(), static_cast<std::size_t>(row.secondCalls));
    }
}

// Each row holds a setter, a check that the value is now held locally, and a second setter with a
// new value that the server is then scripted to refuse.
struct ClientSetter {
    const char* command;
    std::function<void(API::HTTPClient&)> set;
    std::function<void(const API::HTTPClient&)> kept;  // holds after the set; also after a refused second set
    // The RequestDuration row refuses through RequestSizeSet. This is why SetRequestSize is also
    // scripted to fail below.
    std::function<void(API::HTTPClient&)> setAgain;
};

TEST_F(HttpClients, SettersSendFirstAndKeepOnlyWhatTheServerTook) {
    // Some rows check more than their own field. A size set leaves the duration at 0, and a
    // duration set leaves the size at 0. HttpMethodSet accepts the lower-case name "post".
    const std::vector<ClientSetter> table = {
        {"HTTP.Client.SetRequestSize", [](auto& c) { c.RequestSizeSet(1500); },
         [](auto& c) { EXPECT_EQ(c.RequestSizeGet(), 1500); EXPECT_EQ(c.RequestDurationGet(), 0); },
         [](auto& c) { c.RequestSizeSet(1); }},
        {"HTTP.Client.SetRequestDuration", [](auto& c) { c.RequestDurationSet(2000); },
         [](auto& c) { EXPECT_EQ(c.RequestDurationGet(), 2000); EXPECT_EQ(c.RequestSizeGet(), 0); },
         [](auto& c) { c.RequestSizeSet(1); }},
        {"HTTP.Client.SetRateLimit", [](auto& c) { c.RequestRateLimitSet(100); },
         [](auto& c) { EXPECT_EQ(c.RequestRateLimitGet(), 100); }, [](auto& c) { c.RequestRateLimitSet(1); }},
        {"HTTP.Client.SetRequestPage", [](auto& c) { c.RequestPageSet("/a"); },
         [](auto& c) { EXPECT_EQ(c.RequestPageGet(), "/a"); }, [](auto& c) { c.RequestPageSet("/b"); }},
        {"HTTP.Client.SetMethod", [](auto& c) { c.HttpMethodSet("post"); },
         [](auto& c) { EXPECT_EQ(c.HttpMethodGet(), API::HTTPRequestMethod::Post); },
         [](auto& c) { c.HttpMethodSet(API::HTTPRequestMethod::Put); }},
        {"HTTP.Client.SetMaximumSegmentSize", [](auto& c) { c.MaximumSegmentSizeSet(1400); },
         [](auto& c) { EXPECT_EQ(c.MaximumSegmentSizeGet(), 1400); }, [](auto& c) { c.MaximumSegmentSizeSet(1); }},
        {"HTTP.Client.SetReceiveWindowScale", [](auto& c) { c.ReceiveWindowScalingValueSet(3); },
         [](auto& c) { EXPECT_EQ(c.ReceiveWindowScalingValueGet(), 3); },
         [](auto& c) { c.ReceiveWindowScalingValueSet(1); }},
        {"HTTP.Client.SetPragueEnabled", [](auto& c) { c.TcpPragueEnable(true); },
         [](auto& c) { EXPECT_TRUE(c.TcpPragueIsEnabled()); }, [](auto& c) { c.TcpPragueEnable(false); }},
        {"HTTP.Client.SetTypeOfService", [](auto& c) { c.TypeOfServiceSet(0x20); },
         [](auto& c) { EXPECT_EQ(c.TypeOfServiceGet(), 0x20); }, [](auto& c) { c.TypeOfServiceSet(1); }},
        {"HTTP.Client.SetFlowLabel", [](auto& c) { c.FlowLabelSet(5); },
         [](auto& c) { EXPECT_EQ(c.FlowLabelGet(), 5); }, [](auto& c) { c.FlowLabelSet(1); }},
        {"HTTP.Client.SetCaptureEnabled", [](auto& c) { c.CaptureEnable(true); },
         [](auto& c) { EXPECT_TRUE(c.IsCaptureEnabled()); }, [](auto& c) { c.CaptureEnable(false); }},
        {"HTTP.Client.SetLatencyEnabled", [](auto& c) { c.LatencyEnable(true); },
         [](auto& c) { EXPECT_TRUE(c.IsLatencyEnabled()); }, [](auto& c) { c.LatencyEnable(false); }},
        {"HTTP.Client.SetHistoryIntervalDuration", [](auto& c) { c.HistorySamplingIntervalDurationSet(10); },
         [](auto& c) { EXPECT_EQ(c.HistorySamplingIntervalDurationGet(), 10); },
         [](auto& c) { c.HistorySamplingIntervalDurationSet(1); }},
        {"HTTP.Client.SetRemoteAddress", [](auto& c) { c.RemoteAddressSet("10.0.0.2"); },
         [](auto& c) { EXPECT_EQ(c.RemoteAddressGet(), "10.0.0.2"); }, [](auto& c) { c.RemoteAddressSet("1.1.1.1"); }},
    };
    // Each row gets a new client, so values and cached answers from earlier rows can't show up.
    for (const ClientSetter& row : table) {
        SCOPED_TRACE(row.command);
        API::HTTPClient& client = NewClient();
        server.clearCalls();
        row.set(client);
        // A setter sends exactly one command, its own, before it keeps the value.
        EXPECT_EQ(Sent(), (std::vector<std::string>{row.command}));
        server.clearCalls();
        row.kept(client);
        // The check must be answered from the kept value, with no command.
        EXPECT_TRUE(Sent().empty());
        // The failure's kind list goes from broad to narrow. The test expects the client to raise
        // it as API::ConfigError.
        server.fail(row.command, {"DomainError", "ConfigError", "InvalidConfig"}, "refused");
        // This refusal covers the RequestDuration row, whose second set goes through
        // RequestSizeSet.
        server.fail("HTTP.Client.SetRequestSize", {"DomainError", "ConfigError", "InvalidConfig"}, "refused");
        EXPECT_THROW(row.setAgain(client), API::ConfigError);
        // After the refused set, the first value is still held. A value is only kept once the
        // server has taken it.
        row.kept(client);
        // Plain replies are restored, so the next row's first set is accepted.
        server.reply(row.command, Pack());
        server.reply("HTTP.Client.SetRequestSize", Pack());
    }
}

TEST_F(HttpClients, WireFormsOfMethodAlgorithmAndLatency) {
    API::HTTPClient& client = NewClient();
    // The method is given as the lower-case name "delete".
    client.HttpMethodSet("delete");
    client.TcpCongestionAvoidanceAlgorithmSet(API::TCPCongestionAvoidanceAlgorithm::NewRenoWithCubic);
    client.LatencyEnable(true);
    // The method goes out upper-case, as "DELETE", in the second argument of the recorded call.
    EXPECT_EQ(HttpSecondArgument<std::string>(server.argumentsOf("HTTP.Client.SetMethod").at(0)), "DELETE");
    // NewRenoWithCubic goes out as the text "newreno-with-cubic".
    EXPECT_EQ(HttpSecondArgument<std::string>(server.argumentsOf("HTTP.Client.SetCongestionAvoidanceAlgorithm").at(0)),
              "newreno-with-cubic");
    // The bool goes out as the 32-bit integer 1.
    EXPECT_EQ(HttpSecondArgument<std::int32_t>(server.argumentsOf("HTTP.Client.SetLatencyEnabled").at(0)), 1);
    // The log is cleared so the check below can show that the refused calls sent nothing.
    server.clearCalls();
    // An unknown method name fails to parse and raises ParseEnumException.
    EXPECT_THROW(client.HttpMethodSet("FETCH"), API::PrivateExceptions::ParseEnumException);
    // A cast value outside the enum raises InvalidEnumException for that enum type, and the
    // algorithm setter does the same.
    EXPECT_THROW(client.HttpMethodSet(static_cast<API::HTTPRequestMethod>(8)),
                 API::InvalidEnumException<API::HTTPRequestMethod>);
    EXPECT_THROW(client.TcpCongestionAvoidanceAlgorithmSet(static_cast<API::TCPCongestionAvoidanceAlgorithm>(5)),
                 API::InvalidEnumException<API::TCPCongestionAvoidanceAlgorithm>);
    EXPECT_TRUE(Sent().empty());
    // The refusals left the last accepted method, Delete, in place.
    EXPECT_EQ(client.HttpMethodGet(), API::HTTPRequestMethod::Delete);
}

TEST_F(HttpClients, PortsBelowOneAreRefusedUnsentAndLargerOnesAreTheServers) {
    API::HTTPClient& client = NewClient();
    struct PortCase {
        std::function<void(std::int32_t)> set;
        const char* command;
    };
    // Both port setters go through one lambda each, so one loop checks the local port and the
    // remote port alike.
    const std::vector<PortCase> cases = {{[&](std::int32_t p) { client.LocalPortSet(p); }, "HTTP.Client.SetLocalPort"},
                                         {[&](std::int32_t p) { client.RemotePortSet(p); }, "HTTP.Client.SetRemotePort"}};
    for (const PortCase& row : cases) {
        SCOPED_TRACE(row.command);
        // 0 and -1 are refused on the client. The message is "Invalid config: " plus the value,
        // for example "Invalid config: -1".
        for (std::int32_t refused : {0, -1}) {
            server.clearCalls();
            try {
                row.set(refused);
                // This line is reached only when no exception was thrown.
                ADD_FAILURE() << "no error for " << refused;
            } catch (const API::PrivateExceptions::InvalidConfig& error) {
                EXPECT_EQ(std::string(error.what()), "Invalid config: " + std::to_string(refused));
            }
            EXPECT_TRUE(Sent().empty());
        }
        // From 1 upward, each value goes out unchanged. This includes 70000, which is above 65535,
        // so no upper bound is checked before sending.
        for (std::int32_t sent : {1, 65535, 70000}) {
            server.clearCalls();
            row.set(sent);
            EXPECT_EQ(HttpSecondArgument<std::int32_t>(server.argumentsOf(row.command).at(0)), sent);
        }
    }
    server.clearCalls();
    // The remote port is read back as the last value sent, 70000, with no command.
    EXPECT_EQ(client.RemotePortGet(), 70000);
    EXPECT_TRUE(Sent().empty());
}

using UriMap = std::map<CH::Client::UriInfoId, std::string>;

TEST_F(HttpClients, TheUriAnswerFillsTheFieldsItNamesOrNothingWhenMalformed) {
    using Key = CH::Client::UriInfoId;
    API::HTTPClient& client = NewClient();
    // The reply maps each field to text. The port comes as "+8080", and its leading plus is
    // accepted.
    server.reply("HTTP.Client.SetRequestURI",
                 Pack(UriMap{{Key::RemoteAddress, "10.0.0.2"}, {Key::RemotePort, "+8080"}, {Key::RequestPage, "/p"}}));
    client.RequestUriSet("http://10.0.0.2:8080/p");
    server.clearCalls();
    // All three fields come from the URI answer, with no command.
    EXPECT_EQ(client.RemoteAddressGet(), "10.0.0.2");
    EXPECT_EQ(client.RemotePortGet(), 8080);
    EXPECT_EQ(client.RequestPageGet(), "/p");
    EXPECT_TRUE(Sent().empty());

    // This answer names the page and a key cast from a plain number. It is still accepted, and
    // fields it doesn't name keep their values, so the port stays 8080.
    server.reply("HTTP.Client.SetRequestURI", Pack(UriMap{{Key::RequestPage, "/q"}, {static_cast<Key>(40), "?"}}));
    client.RequestUriSet("/q");
    EXPECT_EQ(client.RemotePortGet(), 8080);
    EXPECT_EQ(client.RequestPageGet(), "/q");

    // Each bad port is rejected with MalformedReply. The cases are an empty string, a trailing
    // letter, a leading space, 2147483648 (one above the 32-bit maximum), "+-1" and a lone "-". In
    // every case the address, port and page all keep their old values, even though the address in
    // the same answer was well formed.
    for (const char* bad : {"", "80a", " 80", "2147483648", "+-1", "-"}) {
        SCOPED_TRACE(bad);
        server.reply("HTTP.Client.SetRequestURI",
                     Pack(UriMap{{Key::RemoteAddress, "9.9.9.9"}, {Key::RemotePort, bad}, {Key::RequestPage, "/r"}}));
        EXPECT_THROW(client.RequestUriSet("http://9.9.9.9"), Corvane::Communication::MalformedReply);
        EXPECT_EQ(client.RemoteAddressGet(), "10.0.0.2");
        EXPECT_EQ(client.RemotePortGet(), 8080);
        EXPECT_EQ(client.RequestPageGet(), "/q");
    }
    // A "-1" from the URI answer is stored as -1, unlike the port setters, which refuse values
    // below 1.
    server.reply("HTTP.Client.SetRequestURI", Pack(UriMap{{Key::RemotePort, "-1"}}));
    client.RequestUriSet("x");
    EXPECT_EQ(client.RemotePortGet(), -1);
}

TEST_F(HttpClients, StatusAnswersMapInStepsOfTenAndNothingElse) {
    API::HTTPClient& client = NewClient();
    // Wire values 100 to 160 in steps of 10 give the seven statuses in order.
    const std::vector<std::pair<std::int32_t, API::HTTPRequestStatus>> good = {
        {100, API::HTTPRequestStatus::Configuration}, {110, API::HTTPRequestStatus::Scheduled},
        {120, API::HTTPRequestStatus::Connecting},    {130, API::HTTPRequestStatus::Running},
        {140, API::HTTPRequestStatus::Finished},      {150, API::HTTPRequestStatus::Stopped},
        {160, API::HTTPRequestStatus::Error}};
    for (const auto& [wire, status] : good) {
        server.reply("HTTP.Client.GetRequestStatus", Pack(wire));
        EXPECT_EQ(client.RequestStatusGet(), status) << wire;
        // HasError is true only for 160, Error.
        EXPECT_EQ(client.HasError(), status == API::HTTPRequestStatus::Error);
    }
    // Anything off the steps is refused: 0, 105 between two steps, 170 past the last and -100. The
    // extra info is the qualified type name followed by the number.
    for (std::int32_t wire : {0, 105, 170, -100}) {
        server.reply("HTTP.Client.GetRequestStatus", Pack(wire));
        try {
            client.RequestStatusGet();
            ADD_FAILURE() << wire;
        } catch (const API::InvalidEnumException<CH::RequestStatus>& error) {
            EXPECT_EQ(error.GetAdditionalInfo(), "Corvane::Communication::HTTP::RequestStatus: " + std::to_string(wire));
        }
    }
}

TEST_F(HttpClients, StartTypeSwitchesMakeAndDestroyTheScheduleInOrder) {
    API::HTTPClient& client = NewClient();
    server.clearCalls();
    // While the start type is Direct, the start type and the initial wait are only kept locally,
    // and nothing is sent.
    client.RequestStartTypeSet(API::HTTPClient::RequestStartType::Direct);
    client.RequestInitialTimeToWaitSet(5000);
    EXPECT_TRUE(Sent().empty());

    // Switching to Scheduled sends three commands in this order. First the schedule is created,
    // then the start type is set, then the kept wait of 5000 is copied onto the new schedule.
    client.RequestStartTypeSet(API::HTTPClient::RequestStartType::Scheduled);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.Client.CreatePageRequestSchedule",
                                                "HTTP.Client.SetRequestStartType", "Schedule.SetInitialTimeToWait"}));
    EXPECT_EQ(HttpSecondArgument<CH::RequestStartType>(server.argumentsOf("HTTP.Client.SetRequestStartType").at(0)),
              CH::RequestStartType::Scheduled);
    EXPECT_EQ(HttpSecondArgument<std::int64_t>(server.argumentsOf("Schedule.SetInitialTimeToWait").at(0)), 5000);
    // The schedule made is a single one with the meta-data name "HTTPRequestPage", and it reports
    // the copied wait.
    ASSERT_EQ(client.ScheduleGet().size(), 1u);
    EXPECT_EQ(client.ScheduleGet()[0]->GetMetaDataName(), "HTTPRequestPage");
    EXPECT_EQ(client.ScheduleGet()[0]->InitialTimeToWaitGet(), 5000);

    server.clearCalls();
    // Setting Scheduled again while already Scheduled sends nothing.
    client.RequestStartTypeSet(API::HTTPClient::RequestStartType::Scheduled);
    EXPECT_TRUE(Sent().empty());
    // With a schedule in place, the wait goes straight to the schedule.
    client.RequestInitialTimeToWaitSet(7);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Schedule.SetInitialTimeToWait"}));
    EXPECT_EQ(client.RequestInitialTimeToWaitGet(), 7);

    server.clearCalls();
    client.RequestStartTypeSet(API::HTTPClient::RequestStartType::Direct);
    // The destroy may still be on its way when the setter returns, so the test waits for two calls
    // before reading the log.
    ASSERT_TRUE(server.waitForCalls(2));
    // Going back to Direct destroys the schedule first and then sends the start type.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Schedule.Destroy", "HTTP.Client.SetRequestStartType"}));
    EXPECT_TRUE(client.ScheduleGet().empty());

    server.clearCalls();
    // A start type outside the enum is refused before anything is sent.
    EXPECT_THROW(client.RequestStartTypeSet(static_cast<API::HTTPClient::RequestStartType>(7)),
                 API::InvalidEnumException<API::HTTPClient::RequestStartType>);
    // A schedule of a type other than the page-request one raises std::runtime_error without a
    // command.
    EXPECT_THROW(client.createSchedule(typeid(int)), std::runtime_error);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(HttpClients, ScheduledWithoutSchedulesMakesNoNewOneAndOnlyKeepsTheWait) {
    API::HTTPClient& client = NewClient();
    client.RequestStartTypeSet(API::HTTPClient::RequestStartType::Scheduled);
    // This removes the schedule while the start type stays Scheduled.
    client.ScheduleRemoveAll();
    client.RequestStartTypeSet(API::HTTPClient::RequestStartType::Direct);
    client.RequestStartTypeSet(API::HTTPClient::RequestStartType::Scheduled);
    EXPECT_EQ(client.ScheduleGet().size(), 1u);  // a new one after Direct
    server.clearCalls();
    client.ScheduleRemoveAll();
    // The log is cleared only after the destroy has arrived, so it can't show up in the check
    // below.
    ASSERT_TRUE(server.waitForCalls(1));  // its destroy, sent without waiting, is in
    server.clearCalls();
    // Already Scheduled and with no schedule left, the client makes no new one. The wait of 3 is
    // then only kept locally, and nothing is sent.
    client.RequestStartTypeSet(API::HTTPClient::RequestStartType::Scheduled);
    client.RequestInitialTimeToWaitSet(3);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(client.ScheduleGet().empty());
}

TEST_F(HttpClients, WaitsPollWithGrowingIntervalsAndSleepOnlyTheirTimeOut) {
    // Wait timeouts and the recorded sleeps are in nanoseconds, so ms is 1000000 of them.
    constexpr std::int64_t ms = 1000000;
    API::HTTPClient& client = NewClient();
    // Status 120, Connecting, never counts as connected, so this wait runs until its timeout.
    server.reply("HTTP.Client.GetRequestStatus", Pack(std::int32_t{120}));
    server.clearCalls();
    EXPECT_FALSE(client.WaitUntilConnected(1000 * ms));
    // The sleeps start at 100ms and each one is 1.1 times the one before, rounded down: 121 gives
    // 133.1, so 133. The first seven add up to 946ms, and the eighth sleeps only the 54ms left of
    // the 1000.
    EXPECT_EQ(sleeps, (std::vector<std::int64_t>{100 * ms, 110 * ms, 121 * ms, 133 * ms, 146 * ms, 160 * ms, 176 * ms,
                                                 54 * ms}));
    // There are nine polls: one before each of the eight sleeps and a last one after the final
    // sleep.
    EXPECT_EQ(server.argumentsOf("HTTP.Client.GetRequestStatus").size(), 9u);

    sleeps.clear();
    server.reply("HTTP.Client.GetRequestStatus", Pack(std::int32_t{130}));
    EXPECT_FALSE(client.WaitUntilFinished(3000 * ms));
    // The finish wait starts at 50ms with the same 10% growth, for example 60 gives 66 and 66
    // gives 72.6, so 72. The eighteen sleeps add up to 2176ms, so the last one is 824ms to reach
    // 3000.
    const std::vector<std::int64_t> polls = {50, 55, 60, 66, 72, 79, 86, 94, 103, 113, 124, 136, 149, 163, 179, 196,
                                             215, 236, 824};
    ASSERT_EQ(sleeps.size(), polls.size());
    for (std::size_t i = 0; i < polls.size(); ++i) EXPECT_EQ(sleeps[i], polls[i] * ms) << i;

    sleeps.clear();
    // With a timeout of 0 there is one poll and no sleep. At Running (130) the finish wait gives
    // false and the connect wait gives true.
    EXPECT_FALSE(client.WaitUntilFinished(0));
    EXPECT_TRUE(client.WaitUntilConnected(0));
    EXPECT_TRUE(sleeps.empty());
}

// This is what one wait call ended in: its returned value, or the kind of exception it raised.
enum class WaitOutcome { True, Waits, InvalidAction, Config, Technical, ServerError };

TEST_F(HttpClients, EachStatusEndsOrContinuesEachWait) {
    struct Row {
        std::int32_t wire;
        WaitOutcome connected;
        WaitOutcome finished;
    };
    using O = WaitOutcome;
    // The outcome depends on the wait. Configuration is refused by both waits. Stopped is a
    // ConfigError for the connect wait but an invalid action for the finish wait. Error is a
    // TechnicalError for the connect wait, while the finish wait raises the server's rethrown
    // error.
    const std::vector<Row> table = {
        {100, O::InvalidAction, O::InvalidAction}, {110, O::Waits, O::Waits},  {120, O::Waits, O::Waits},
        {130, O::True, O::Waits},                  {140, O::True, O::True},    {150, O::Config, O::InvalidAction},
        {160, O::Technical, O::ServerError}};
    // The server's stored error is scripted as TCPConnectionRefused, which is what a finish wait
    // at Error is expected to raise.
    server.fail("HTTP.Client.RethrowException", {"DomainError", "InitializationError", "TCPConnectionRefused"}, "");
    // Each exception lands in the first handler that matches it, so the narrower kinds are listed
    // before ConfigError and TechnicalError.
    auto run = [](const std::function<bool()>& wait) {
        try {
            return wait() ? O::True : O::Waits;
        } catch (const API::PrivateExceptions::InvalidActionForState&) {
            return O::InvalidAction;
        } catch (const API::TCPConnectionRefused&) {
            return O::ServerError;
        } catch (const API::ConfigError&) {
            return O::Config;
        } catch (const API::TechnicalError&) {
            return O::Technical;
        }
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.wire);
        // A new client for each row keeps the count of session-information commands to that row
        // only.
        API::HTTPClient& client = NewClient();
        server.reply("HTTP.Client.GetRequestStatus", Pack(row.wire));
        EXPECT_EQ(run([&] { return client.WaitUntilConnected(0); }), row.connected);
        EXPECT_EQ(run([&] { return client.WaitUntilFinished(0); }), row.finished);
        // A wait that meets Error has made the session information.
        EXPECT_EQ(server.argumentsOf("HTTP.SessionInfo.CreateClientInfo").size(), row.wire == 160 ? 1u : 0u);
        server.clearCalls();
    }
    // The two Stopped messages are checked separately. The finish wait's InvalidActionForState is
    // caught here as API::ConfigError.
    API::HTTPClient& client = NewClient();
    server.reply("HTTP.Client.GetRequestStatus", Pack(std::int32_t{150}));
    try {
        client.WaitUntilConnected(0);
    } catch (const API::ConfigError& error) {
        EXPECT_EQ(std::string(error.what()), "Config error: Stopped");
    }
    try {
        client.WaitUntilFinished(0);
    } catch (const API::ConfigError& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid action for state: Stopped");
    }
}

TEST_F(HttpClients, AFailedRequestWhoseServerNamesNoErrorEndsTheFinishWait) {
    API::HTTPClient& client = NewClient();
    // The status is Error (160), and RethrowException isn't scripted to fail.
    server.reply("HTTP.Client.GetRequestStatus", Pack(std::int32_t{160}));
    server.clearCalls();
    try {
        // The timeout is huge, but Error ends the wait at once, with a TechnicalError reading
        // "Technical error: Error".
        client.WaitUntilFinished(1000000000000);
        ADD_FAILURE() << "no error";
    } catch (const API::TechnicalError& error) {
        EXPECT_EQ(std::string(error.what()), "Technical error: Error");
    }
    // The server is asked for its stored error exactly once.
    EXPECT_EQ(server.argumentsOf("HTTP.Client.RethrowException").size(), 1u);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(HttpClients, TheErrorTextByTheKindOfError) {
    API::HTTPClient& client = NewClient();
    // Before any failure is scripted, the message is empty.
    EXPECT_EQ(client.ErrorMessageGet(), "");
    server.fail("HTTP.Client.RethrowException", {"TechnicalError"}, "boom");
    // The server's text "boom" is not passed on. A TechnicalError gives the fixed text "No error
    // message available.".
    EXPECT_EQ(client.ErrorMessageGet(), "No error message available.");
    server.fail("HTTP.Client.RethrowException", {"DomainError", "InitializationError", "TCPConnectionRefused"}, "");
    // The message depends on the kind of error. TCPConnectionRefused gives "TCP connection
    // refused" even though the server's text is empty.
    EXPECT_EQ(client.ErrorMessageGet(), "TCP connection refused");
}

TEST_F(HttpClients, FinalisationReleasesSessionThenScheduleThenClientUnawaited) {
    API::HTTPClient& client = NewClient();
    // Asking for the session information and setting Scheduled give the client both objects that
    // removal must release.
    client.HttpSessionInfoGet();
    client.RequestStartTypeSet(API::HTTPClient::RequestStartType::Scheduled);
    server.clearCalls();
    Port().ProtocolHttpClientRemove(client);
    // The destroys are sent without waiting for answers, so the test waits for all three before
    // reading the log.
    ASSERT_TRUE(server.waitForCalls(3));
    // The order of release is: session information first, then the schedule, then the client
    // itself.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.SessionInfo.Destroy", "Schedule.Destroy", "HTTP.Client.Destroy"}));
    EXPECT_TRUE(Port().ProtocolHttpClientGet().empty());
}

TEST_F(HttpClients, ADyingClientLeavesItsGroupAndGroupsCommandClientsAfterStreams) {
    API::HTTPClient& first = NewClient();
    API::HTTPClient& second = NewClient();
    // root comes from the fixture, and ScheduleGroupCreate hands back a pointer to the new group.
    API::ScheduleGroup& group = *root->ScheduleGroupCreate();
    group.MembersAdd(first);
    group.MembersAdd(second);
    EXPECT_EQ(group.MembersLengthGet(), 2);
    server.reply("ScheduleGroup.Prepare", Pack());
    // Prepare sends the members' ids in one argument. The test reads them back from the recorded
    // call.
    group.Prepare();
    std::vector<RemoteId> ids;
    Corvane::RPC::Detail::UnpackTuple(server.argumentsOf("ScheduleGroup.Prepare").at(0), std::tie(ids));
    std::sort(ids.begin(), ids.end());  // in address order
    // After sorting, the ids sent are 4000 and 4001.
    EXPECT_EQ(ids, (std::vector<RemoteId>{RemoteId(4000), RemoteId(4001)}));

    // Removing a client from its port also takes it out of every group it was in.
    Port().ProtocolHttpClientRemove(first);
    EXPECT_EQ(group.MembersLengthGet(), 1);
    EXPECT_EQ(group.MembersGet(), (std::vector<API::AbstractObject*>{&second}));
    // The cast chooses the MembersRemove overload that takes a GroupSchedulableObject.
    group.MembersRemove(static_cast<API::GroupSchedulableObject&>(second));
    EXPECT_EQ(group.MembersLengthGet(), 0);
}

}  // namespace
