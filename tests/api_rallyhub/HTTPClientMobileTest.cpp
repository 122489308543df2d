// The HTTP client of a wireless endpoint: what each setting sends and keeps,
// the port checks, the method from value and text, TCP Prague, the status,
// the session information made on demand and the order of destruction.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/HTTPClientMobile.h"
#include "flumen/api/HTTPResultSnapshot.h"
#include "flumen/api/HTTPSessionInfo.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/communication/HTTPTypes.h"
#include "flumen/communication/ServerErrors.h"
#include "RallyhubFixture.h"

using namespace ApiRallyhubTest;

namespace {

namespace EH = Corvane::Communication::HTTP;

// Commands the fixture accepts with an empty answer.
const char* const kEndpointHttpAcks[] = {
    "HTTP.Client.Destroy",           "HTTP.Client.SetLocalPort",       "HTTP.Client.SetRemoteAddress",
    "HTTP.Client.SetRemotePort",     "HTTP.Client.SetMethod",          "HTTP.Client.SetRequestSize",
    "HTTP.Client.SetRequestDuration", "HTTP.Client.SetRequestInitialTimeToWait", "HTTP.Client.SetRateLimit",
    "HTTP.Client.SetTypeOfService",  "HTTP.Client.SetPragueEnabled",   "HTTP.Client.EnableTcpRestart",
    "HTTP.Client.SetLatencyEnabled", "HTTP.Client.SetHistoryIntervalDuration", "HTTP.SessionInfo.Destroy"};

// Client ids count up from 4000, and session information ids count up from 6000, each from its own
// counter.
class EndpointHttpClients : public RallyhubTest {
protected:
    EndpointHttpClients() {
        auto next = std::make_shared<std::int64_t>(4000);
        server.on("HTTP.Client.Create", [next](const RecursiveAttribute&) { return Pack(RemoteId((*next)++)); });
        auto sessions = std::make_shared<std::int64_t>(6000);
        server.on("HTTP.SessionInfo.CreateClientInfo",
                  [sessions](const RecursiveAttribute&) { return Pack(RemoteId((*sessions)++)); });
        for (const char* command : kEndpointHttpAcks) server.reply(command, Pack());
        // Every text getter of the client answers "x".
        for (const char* text : {"HTTP.Client.GetRemoteAddress", "HTTP.Client.GetClientId", "HTTP.Client.GetServerId",
                                 "HTTP.Client.GetServerClientId"})
            server.reply(text, Pack(std::string("x")));
        server.reply("HTTP.Client.GetLocalPort", Pack(std::int32_t{7}));
        server.reply("HTTP.Client.GetRemotePort", Pack(std::int32_t{7}));
        server.reply("HTTP.Client.GetHistoryIntervalDuration", Pack(std::int64_t{9}));
        server.reply("HTTP.Client.IsPragueEnabled", Pack(false));
        // The answer 130 reads as HTTPRequestStatus::Running.
        server.reply("HTTP.Client.GetRequestStatus", Pack(std::int32_t{130}));
        // The session information's type, value, method and cumulative snapshot are read right
        // after its creation.
        server.reply("HTTP.SessionInfo.GetRequestType", Pack(std::int32_t{1}));
        server.reply("HTTP.SessionInfo.GetRequestValue", Pack(std::int64_t{1500}));
        server.reply("HTTP.SessionInfo.GetMethod", Pack(std::string("get")));
        server.reply("HTTP.SessionInfo.GetCumulativeSnapshot",
                     Pack(EH::SessionInfo::Snapshot(77, EH::SessionInfo::CounterMap())));
    }

    // A new client on a new connection; the requests cleared.
    API::HTTPClientMobile& NewClient() {
        // Each call makes a new connection and replaces `endpoint`. The create arguments are kept
        // before the calls are cleared.
        endpoint = Endpoint(Connect());
        API::HTTPClientMobile& client = *endpoint->ProtocolHttpClientAdd();
        created = server.argumentsOf("HTTP.Client.Create");
        server.clearCalls();
        return client;
    }

    std::vector<std::string> Sent() const { return Requests(server); }

    API::WirelessEndpoint* endpoint = nullptr;
    std::vector<RecursiveAttribute> created;
};

// One row of the getter table: the command expected on the first call, and how many requests each
// of two calls sends.
struct MobileGetter {
    const char* command;  // nullptr: answered locally
    int firstCalls;       // commands sent by the first call
    int secondCalls;      // and by the second
    std::function<void(const API::HTTPClientMobile&)> get;
};

// Local getters send nothing, cached getters ask only on the first call (1 then 0), and live
// getters ask on every call (1 then 1).
TEST_F(EndpointHttpClients, GettersAnswerLocallyAskOnceOrAskEveryTime) {
    const std::vector<MobileGetter> table = {
        {nullptr, 0, 0, [](auto& c) { EXPECT_EQ(c.HttpMethodGet(), API::HTTPRequestMethod::Get); }},
        {nullptr, 0, 0, [](auto& c) { EXPECT_EQ(c.RequestSizeGet(), 0); }},
        {nullptr, 0, 0, [](auto& c) { EXPECT_EQ(c.RequestDurationGet(), 0); }},
        {nullptr, 0, 0, [](auto& c) { EXPECT_EQ(c.RequestRateLimitGet(), 0); }},
        {nullptr, 0, 0, [](auto& c) { EXPECT_EQ(c.RequestInitialTimeToWaitGet(), 0); }},
        {nullptr, 0, 0, [](auto& c) { EXPECT_EQ(c.TypeOfServiceGet(), 0); }},
        {nullptr, 0, 0, [](auto& c) { EXPECT_FALSE(c.RestartIsEnabled()); }},
        {nullptr, 0, 0, [](auto& c) { EXPECT_EQ(c.ErrorMessageGet(), ""); }},
        {"HTTP.Client.GetLocalPort", 1, 1, [](auto& c) { EXPECT_EQ(c.LocalPortGet(), 7); }},
        {"HTTP.Client.GetRemoteAddress", 1, 0, [](auto& c) { EXPECT_EQ(c.RemoteAddressGet(), "x"); }},
        {"HTTP.Client.GetRemotePort", 1, 0, [](auto& c) { EXPECT_EQ(c.RemotePortGet(), 7); }},
        {"HTTP.Client.IsPragueEnabled", 1, 1, [](auto& c) { EXPECT_FALSE(c.TcpPragueIsEnabled()); }},
        {"HTTP.Client.GetHistoryIntervalDuration", 1, 0,
         [](auto& c) { EXPECT_EQ(c.HistorySamplingIntervalDurationGet(), 9); }},
        {"HTTP.Client.GetRequestStatus", 1, 1,
         [](auto& c) { EXPECT_EQ(c.RequestStatusGet(), API::HTTPRequestStatus::Running); }},
        {"HTTP.Client.GetClientId", 1, 1, [](auto& c) { EXPECT_EQ(c.ClientIdGet(), "x"); }},
        {"HTTP.Client.GetServerId", 1, 1, [](auto& c) { EXPECT_EQ(c.ServerIdGet(), "x"); }},
        {"HTTP.Client.GetServerClientId", 1, 0, [](auto& c) { EXPECT_EQ(c.ServerClientIdGet(), "x"); }},
    };
    const API::HTTPClientMobile& client = NewClient();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(FirstId(created[0]), 100);  // the endpoint's id, nothing else
    // The create carries exactly one argument.
    EXPECT_EQ(created[0].size(), 1u);
    for (const MobileGetter& row : table) {
        SCOPED_TRACE(row.command ? row.command : "local");
        server.clearCalls();
        row.get(client);
        // ASSERT stops the row before Sent().at(0) if no command was sent.
        ASSERT_EQ(Sent().size(), static_cast<std::size_t>(row.firstCalls));
        if (row.firstCalls) {
            EXPECT_EQ(Sent().at(0), row.command);
        }
        // The second call is counted on its own, so caching shows up as 0.
        server.clearCalls();
        row.get(client);
        EXPECT_EQ(Sent().size(), static_cast<std::size_t>(row.secondCalls));
    }
}

struct MobileSetter {
    const char* command;
    std::function<void(API::HTTPClientMobile&)> set;
    // Holds after the set, and still after a refused second set.
    std::function<void(const API::HTTPClientMobile&)> kept;
    // A different value, written while the server refuses the command.
    std::function<void(API::HTTPClientMobile&)> setAgain;
};

TEST_F(EndpointHttpClients, SettersSendFirstAndKeepOnlyWhatTheEndpointTook) {
    // The size and duration rows show that setting one of them reads the other as 0.
    const std::vector<MobileSetter> table = {
        {"HTTP.Client.SetRequestSize", [](auto& c) { c.RequestSizeSet(10000000); },
         [](auto& c) { EXPECT_EQ(c.RequestSizeGet(), 10000000); EXPECT_EQ(c.RequestDurationGet(), 0); },
         [](auto& c) { c.RequestSizeSet(1); }},
        {"HTTP.Client.SetRequestDuration", [](auto& c) { c.RequestDurationSet(3000000000); },
         [](auto& c) { EXPECT_EQ(c.RequestSizeGet(), 0); EXPECT_EQ(c.RequestDurationGet(), 3000000000); },
         [](auto& c) { c.RequestDurationSet(1); }},
        {"HTTP.Client.SetRequestInitialTimeToWait", [](auto& c) { c.RequestInitialTimeToWaitSet(5); },
         [](auto& c) { EXPECT_EQ(c.RequestInitialTimeToWaitGet(), 5); },
         [](auto& c) { c.RequestInitialTimeToWaitSet(6); }},
        {"HTTP.Client.SetRateLimit", [](auto& c) { c.RequestRateLimitSet(1000); },
         [](auto& c) { EXPECT_EQ(c.RequestRateLimitGet(), 1000); }, [](auto& c) { c.RequestRateLimitSet(2); }},
        {"HTTP.Client.SetTypeOfService", [](auto& c) { c.TypeOfServiceSet(184); },
         [](auto& c) { EXPECT_EQ(c.TypeOfServiceGet(), 184); }, [](auto& c) { c.TypeOfServiceSet(0); }},
        {"HTTP.Client.EnableTcpRestart", [](auto& c) { c.RestartEnable(true); },
         [](auto& c) { EXPECT_TRUE(c.RestartIsEnabled()); }, [](auto& c) { c.RestartEnable(false); }},
        {"HTTP.Client.SetRemoteAddress", [](auto& c) { c.RemoteAddressSet("10.0.0.2"); },
         [](auto& c) { EXPECT_EQ(c.RemoteAddressGet(), "10.0.0.2"); }, [](auto& c) { c.RemoteAddressSet("1.1.1.1"); }},
        {"HTTP.Client.SetRemotePort", [](auto& c) { c.RemotePortSet(80); },
         [](auto& c) { EXPECT_EQ(c.RemotePortGet(), 80); }, [](auto& c) { c.RemotePortSet(81); }},
        {"HTTP.Client.SetHistoryIntervalDuration", [](auto& c) { c.HistorySamplingIntervalDurationSet(2); },
         [](auto& c) { EXPECT_EQ(c.HistorySamplingIntervalDurationGet(), 2); },
         [](auto& c) { c.HistorySamplingIntervalDurationSet(3); }},
        {"HTTP.Client.SetMethod", [](auto& c) { c.HttpMethodSet("put"); },
         [](auto& c) { EXPECT_EQ(c.HttpMethodGet(), API::HTTPRequestMethod::Put); },
         [](auto& c) { c.HttpMethodSet(API::HTTPRequestMethod::Get); }},
    };
    API::HTTPClientMobile& client = NewClient();
    for (const MobileSetter& row : table) {
        SCOPED_TRACE(row.command);
        server.clearCalls();
        row.set(client);
        // Each setter sends exactly its own command.
        EXPECT_EQ(Sent(), std::vector<std::string>{row.command});
        server.clearCalls();
        // The kept value is read with no request.
        row.kept(client);
        EXPECT_TRUE(Sent().empty());
        // The server refuses the command, so `setAgain` throws, and the earlier value must still
        // read back.
        server.fail(row.command, {"Corvane::Communication::InvalidConfig"}, "refused");
        EXPECT_THROW(row.setAgain(client), API::Exception);
        row.kept(client);
        // Restores the empty answer so the refusal does not carry past this row.
        server.reply(row.command, Pack());
    }
}

TEST_F(EndpointHttpClients, BadPortsAndMethodsAreRefusedUnsent) {
    API::HTTPClientMobile& client = NewClient();
    // Local port 0, remote port -5, the text "fetch" and enum value 9 are each refused before
    // sending.
    EXPECT_THROW(client.LocalPortSet(0), Corvane::Communication::InvalidConfig);
    EXPECT_THROW(client.RemotePortSet(-5), Corvane::Communication::InvalidConfig);
    EXPECT_THROW(client.HttpMethodSet("fetch"), API::PrivateExceptions::ParseEnumException);
    EXPECT_THROW(client.HttpMethodSet(static_cast<API::HTTPRequestMethod>(9)),
                 API::InvalidEnumException<API::HTTPRequestMethod>);
    EXPECT_TRUE(Sent().empty());
    // Refused sets leave the method at its local default Get and the remote port still unknown.
    EXPECT_EQ(client.HttpMethodGet(), API::HTTPRequestMethod::Get);
    EXPECT_EQ(client.RemotePortGet(), 7);  // still unknown: asked

    // 70000 passes the local check and goes out unchanged as int32.
    client.LocalPortSet(70000);
    const auto sent = Arguments<RemoteId, std::int32_t>(server.argumentsOf("HTTP.Client.SetLocalPort").at(0));
    EXPECT_EQ(std::get<1>(sent), 70000);
    // The method text "put" goes out upper-cased as "PUT", and the enum Head goes out as "HEAD".
    client.HttpMethodSet("put");
    client.HttpMethodSet(API::HTTPRequestMethod::Head);
    const auto methods = server.argumentsOf("HTTP.Client.SetMethod");
    EXPECT_EQ(std::get<1>(Arguments<RemoteId, std::string>(methods.at(0))), "PUT");
    EXPECT_EQ(std::get<1>(Arguments<RemoteId, std::string>(methods.at(1))), "HEAD");
    // LatencyEnable sends 1 as an int32.
    client.LatencyEnable();
    EXPECT_EQ(std::get<1>(Arguments<RemoteId, std::int32_t>(server.argumentsOf("HTTP.Client.SetLatencyEnabled").at(0))),
              1);
}

TEST_F(EndpointHttpClients, PragueIsWhatTheEndpointAnswers) {
    // The atomic answer is shared with the handler, so the test can change it between calls.
    auto answer = std::make_shared<std::atomic<bool>>(false);
    server.on("HTTP.Client.IsPragueEnabled", [answer](const RecursiveAttribute&) { return Pack(answer->load()); });
    API::HTTPClientMobile& client = NewClient();
    // Without support the request takes no effect, and each read asks again.
    client.TcpPragueEnable(true);
    // Enable sends the setter and then reads the value back.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.Client.SetPragueEnabled", "HTTP.Client.IsPragueEnabled"}));
    server.clearCalls();
    EXPECT_FALSE(client.TcpPragueIsEnabled());
    EXPECT_FALSE(client.TcpPragueIsEnabled());
    // Two reads make two requests, because a false answer is not cached.
    EXPECT_EQ(Sent().size(), 2u);

    *answer = true;
    // Once the endpoint answers true, the read-back value is cached and later reads send nothing.
    client.TcpPragueEnable(true);
    server.clearCalls();
    EXPECT_TRUE(client.TcpPragueIsEnabled());
    EXPECT_TRUE(Sent().empty());

    // A failed read-back passes on and keeps what was stored.
    server.fail("HTTP.Client.IsPragueEnabled", {"Corvane::Communication::InvalidConfig"}, "gone");
    // The failing read-back throws from TcpPragueEnable(false), and the cached true remains.
    EXPECT_THROW(client.TcpPragueEnable(false), API::Exception);
    EXPECT_TRUE(client.TcpPragueIsEnabled());
}

TEST_F(EndpointHttpClients, StatusAnswersMapInStepsOfTen) {
    // 140 maps to Finished, as the fixture's 130 maps to Running.
    auto code = std::make_shared<std::atomic<std::int32_t>>(140);
    server.on("HTTP.Client.GetRequestStatus", [code](const RecursiveAttribute&) { return Pack(code->load()); });
    API::HTTPClientMobile& client = NewClient();
    EXPECT_EQ(client.RequestStatusGet(), API::HTTPRequestStatus::Finished);
    // 170, 145 and 90 must each throw an InvalidEnumException whose additional info contains the
    // code.
    for (std::int32_t bad : {170, 145, 90}) {
        *code = bad;
        try {
            client.RequestStatusGet();
            // Reached only if no exception was thrown, and reports the code.
            ADD_FAILURE() << bad;
        } catch (const API::InvalidEnumException<EH::RequestStatus>& error) {
            EXPECT_NE(error.GetAdditionalInfo().find(std::to_string(bad)), std::string::npos);
        }
    }
}

TEST_F(EndpointHttpClients, TheSessionInformationIsMadeOnceAndAgainAfterItsDestruction) {
    API::HTTPClientMobile& client = NewClient();
    // The first ResultGet creates the session information for client 4000, then reads its type,
    // value, method and snapshot, in that order.
    API::HTTPResultSnapshot* snapshot = client.ResultGet();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.SessionInfo.CreateClientInfo", "HTTP.SessionInfo.GetRequestType",
                                                "HTTP.SessionInfo.GetRequestValue", "HTTP.SessionInfo.GetMethod",
                                                "HTTP.SessionInfo.GetCumulativeSnapshot"}));
    EXPECT_EQ(FirstId(server.argumentsOf("HTTP.SessionInfo.CreateClientInfo").at(0)), 4000);
    server.clearCalls();
    // The snapshot and the session information are both reused with no requests.
    EXPECT_EQ(client.ResultGet(), snapshot);
    API::HTTPSessionInfo* info = client.HttpSessionInfoGet();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(info->ErrorMessageGet(), "");
    EXPECT_EQ(info->RequestStatusGet(), API::HTTPRequestStatus::Running);  // asked of the client
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.Client.GetRequestStatus"}));
    server.clearCalls();
    EXPECT_THROW(info->TcpSessionInfoGet(), API::PrivateExceptions::UnsupportedConfig);  // no TCP view here
    EXPECT_TRUE(Sent().empty());

    // Destroying the information sends one Destroy. The client's own destroy then has nothing to
    // send, and the next get creates the information anew, which makes one create since the clear.
    info->Destroy();
    ASSERT_TRUE(WaitForRequests(server, "HTTP.SessionInfo.Destroy", 1));
    client.HttpSessionInfoDestroy();  // nothing left: nothing sent
    client.HttpSessionInfoGet();
    EXPECT_EQ(server.argumentsOf("HTTP.SessionInfo.CreateClientInfo").size(), 1u);
    EXPECT_EQ(server.argumentsOf("HTTP.SessionInfo.Destroy").size(), 1u);
    EXPECT_NE(client.HttpSessionInfoGet(), nullptr);
}

TEST_F(EndpointHttpClients, AFailedReadAfterTheCreateDestroysTheSessionInformation) {
    // GetMethod fails during creation, so the get throws and the half-made information with id
    // 6000 is destroyed.
    server.fail("HTTP.SessionInfo.GetMethod", {"Corvane::Communication::InvalidConfig"}, "no");
    API::HTTPClientMobile& client = NewClient();
    EXPECT_THROW(client.HttpSessionInfoGet(), API::Exception);
    ASSERT_TRUE(WaitForRequests(server, "HTTP.SessionInfo.Destroy", 1));
    EXPECT_EQ(FirstId(server.argumentsOf("HTTP.SessionInfo.Destroy").at(0)), 6000);
}

TEST_F(EndpointHttpClients, RemovalDestroysTheClientBeforeItsSession) {
    API::HTTPClientMobile& client = NewClient();
    API::HTTPClientMobile* other = endpoint->ProtocolHttpClientAdd();
    client.HttpSessionInfoGet();
    server.clearCalls();
    // The second removal of the same client sends nothing more and leaves only `other` in the
    // list.
    endpoint->ProtocolHttpClientRemove(client);
    endpoint->ProtocolHttpClientRemove(client);
    EXPECT_EQ(endpoint->ProtocolHttpClientGet(), std::vector<API::HTTPClientMobile*>{other});
    ASSERT_TRUE(WaitForRequests(server, "HTTP.SessionInfo.Destroy", 1));
    // The client's destroy comes before its session information's.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.Client.Destroy", "HTTP.SessionInfo.Destroy"}));
    // 4000 is the first client made on this connection.
    EXPECT_EQ(FirstId(server.argumentsOf("HTTP.Client.Destroy").at(0)), 4000);
}

}  // namespace
