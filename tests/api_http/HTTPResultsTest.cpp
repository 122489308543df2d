// The session information of either side, its result snapshot, the HTTP
// server's caches and sessions, captured data, and the enumeration texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "flumen/api/CapturedHTTPData.h"
#include "flumen/api/Duration.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/InstanceCounter.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/ResultsRefresh.h"
#include "BindingReferrer.h"
#include "ExtremeCounters.h"
#include "HttpFixture.h"

using namespace HttpTest;

namespace {

using Id = HttpCounterId;

class HttpResults : public HttpServerTest {
protected:
    void AnswerCounters(const CH::SessionInfo::CounterMap& counters, std::int64_t time = 77) {
        server.reply("HTTP.SessionInfo.GetCumulativeSnapshot", Pack(CH::SessionInfo::Snapshot(time, counters)));
    }
};

// Checks that the client's session info is created once and then reused, and that only its status
// is fetched again on every read. The create call comes first, then the three fact queries, then
// the cumulative snapshot for its result.
TEST_F(HttpResults, TheClientViewReadsItsFactsOnceAndAsksItsClientForTheStatus) {
    API::HTTPClient& client = NewClient();
    server.clearCalls();
    API::HTTPSessionInfo* info = client.HttpSessionInfoGet();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.SessionInfo.CreateClientInfo", "HTTP.SessionInfo.GetRequestType",
                                                "HTTP.SessionInfo.GetRequestValue", "HTTP.SessionInfo.GetMethod",
                                                "HTTP.SessionInfo.GetCumulativeSnapshot"}));
    // The first argument of the create call must carry id 4000.
    EXPECT_EQ(FirstId(server.argumentsOf("HTTP.SessionInfo.CreateClientInfo").at(0)), 4000);
    EXPECT_EQ(info->RoleGet(), API::HTTPSessionInfo::Role::Client);
    EXPECT_EQ(info->RequestMethodGet(), API::HTTPRequestMethod::Get);
    // With request type Size, the request value 1500 lands in the size and the duration reads 0.
    // The server test below shows the opposite routing for type 2.
    EXPECT_EQ(info->RequestTypeGet(), API::HTTPRequestType::Size);
    EXPECT_EQ(info->RequestSizeGet(), 1500);
    EXPECT_EQ(info->RequestDurationGet(), 0);
    // A client-side info has no server client id, so it reads as empty.
    EXPECT_EQ(info->ServerClientIdGet(), "");
    server.clearCalls();
    // A second request returns the same cached pointer and sends nothing, so the facts are read
    // only once.
    EXPECT_EQ(client.HttpSessionInfoGet(), info);
    // The info shares the client's own result snapshot object rather than holding its own.
    EXPECT_EQ(info->ResultGet(), client.ResultGet());
    EXPECT_TRUE(Sent().empty());
    // Status code 130 maps to Running. Each status read goes through the client's GetRequestStatus
    // call, not the session info's.
    server.reply("HTTP.Client.GetRequestStatus", Pack(std::int32_t{130}));
    EXPECT_EQ(info->RequestStatusGet(), API::HTTPRequestStatus::Running);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.Client.GetRequestStatus"}));
    // The description lists the status and the size, but leaves out the duration because the
    // request type is Size.
    const std::string description = info->DescriptionGet();
    EXPECT_NE(description.find("Request.Status: Running"), std::string::npos);
    EXPECT_NE(description.find("Request.Size"), std::string::npos);
    EXPECT_EQ(description.find("Request.Duration"), std::string::npos);

    server.clearCalls();
    info->Destroy();
    // Destroy reaches the server asynchronously, so the test waits for that call before checking
    // the log.
    ASSERT_TRUE(server.waitForCalls(1));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.SessionInfo.Destroy"}));
    EXPECT_NE(client.HttpSessionInfoGet(), nullptr);
    EXPECT_EQ(server.argumentsOf("HTTP.SessionInfo.CreateClientInfo").size(), 1u);
}

// Checks, for each of the three fact queries, that a failure after the remote object was created
// throws TechnicalError and destroys that new object. The same client then refuses bad method and
// type replies.
TEST_F(HttpResults, AFailedQueryAfterTheCreateDestroysTheNewRemoteObject) {
    for (const char* query :
         {"HTTP.SessionInfo.GetRequestType", "HTTP.SessionInfo.GetRequestValue", "HTTP.SessionInfo.GetMethod"}) {
        SCOPED_TRACE(query);
        API::HTTPClient& client = NewClient();
        server.fail(query, {"TechnicalError"}, "lost");
        server.clearCalls();
        EXPECT_THROW(client.HttpSessionInfoGet(), API::TechnicalError);
        // The Destroy may already be logged when the exception surfaces, or it may still be in
        // flight. The test waits for one more call only in the second case.
        ASSERT_TRUE(server.waitForCalls(Sent().size() + (Sent().back() == "HTTP.SessionInfo.Destroy" ? 0 : 1)));
        EXPECT_EQ(Sent().back(), "HTTP.SessionInfo.Destroy");
        // Restores a valid reply of the right type for the query that failed, so it does not break
        // the next iteration. The method is a string, the type an int32 and the value an int64.
        server.reply(query, query == std::string("HTTP.SessionInfo.GetMethod") ? Pack(std::string("GET"))
                            : query == std::string("HTTP.SessionInfo.GetRequestType") ? Pack(std::int32_t{1})
                                                                                     : Pack(std::int64_t{1500}));
    }
    API::HTTPClient& client = NewClient();
    // An unknown method text fails while parsing, whereas type code 3 fails as an invalid enum
    // value. The two faults therefore raise different exceptions.
    server.reply("HTTP.SessionInfo.GetMethod", Pack(std::string("FETCH")));
    EXPECT_THROW(client.HttpSessionInfoGet(), API::PrivateExceptions::ParseEnumException);
    server.reply("HTTP.SessionInfo.GetMethod", Pack(std::string("GET")));
    server.reply("HTTP.SessionInfo.GetRequestType", Pack(std::int32_t{3}));
    EXPECT_THROW(client.HttpSessionInfoGet(), API::InvalidEnumException<CH::RequestType>);
}

// Checks that the server keeps one info per client id, matched case-sensitively. Each info asks
// its own GetRequestStatus, and removing the server destroys the infos that are still open.
TEST_F(HttpResults, TheServerViewAsksItsOwnStatusAndKeepsOneObjectPerId) {
    API::HTTPServer& httpServer = NewHttpServer();
    // Type 2 routes the value into the duration. 3,000,000,000 lies beyond int32, so it must
    // travel and read back as int64.
    server.reply("HTTP.SessionInfo.GetRequestType", Pack(std::int32_t{2}));
    server.reply("HTTP.SessionInfo.GetRequestValue", Pack(std::int64_t{3000000000}));
    API::HTTPSessionInfo* a = httpServer.HttpSessionInfoGet("5000:c1");
    API::HTTPSessionInfo* upper = httpServer.HttpSessionInfoGet("5000:C1");
    EXPECT_NE(a, upper);
    EXPECT_EQ(httpServer.HttpSessionInfoGet("5000:c1"), a);
    // "5000:c1" and "5000:C1" each cause one create; the repeated "5000:c1" causes none. The id
    // goes out as the create call's second argument.
    EXPECT_EQ(server.argumentsOf("HTTP.SessionInfo.CreateServerInfoForClient").size(), 2u);
    EXPECT_EQ(HttpSecondArgument<std::string>(server.argumentsOf("HTTP.SessionInfo.CreateServerInfoForClient").at(0)),
              "5000:c1");
    EXPECT_EQ(a->RoleGet(), API::HTTPSessionInfo::Role::Server);
    EXPECT_EQ(a->ServerClientIdGet(), "5000:c1");
    EXPECT_EQ(a->RequestDurationGet(), 3000000000);
    EXPECT_EQ(a->RequestSizeGet(), 0);
    // Each row pairs a wire status code with the expected status and the error text that goes with
    // it.
    struct StatusRow {
        std::int32_t wire;
        API::HTTPRequestStatus status;
        const char* error;
    };
    // Code 160 is Error and carries the peer-reset message, while 140 is Finished with an empty
    // message.
    for (const StatusRow& row : {StatusRow{160, API::HTTPRequestStatus::Error, "TCP connection was reset by peer"},
                                 StatusRow{140, API::HTTPRequestStatus::Finished, ""}}) {
        server.reply("HTTP.SessionInfo.GetRequestStatus", Pack(row.wire));
        EXPECT_EQ(a->RequestStatusGet(), row.status);
        EXPECT_EQ(a->ErrorMessageGet(), row.error);
    }
    // Code 105 is no known status. The error message read throws too, so it depends on decoding
    // the status first.
    server.reply("HTTP.SessionInfo.GetRequestStatus", Pack(std::int32_t{105}));
    EXPECT_THROW(a->RequestStatusGet(), API::InvalidEnumException<CH::RequestStatus>);
    EXPECT_THROW(a->ErrorMessageGet(), API::InvalidEnumException<CH::RequestStatus>);

    server.clearCalls();
    // Destroying an id that was never requested sends nothing; only the Destroy for a follows.
    httpServer.HttpSessionInfoDestroy("never");
    a->Destroy();
    ASSERT_TRUE(server.waitForCalls(1));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.SessionInfo.Destroy"}));
    server.clearCalls();
    // Removing the server from the port destroys the still-open "5000:C1" info before the server
    // itself, in that order.
    Port().ProtocolHttpServerRemove(httpServer);
    ASSERT_TRUE(server.waitForCalls(2));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.SessionInfo.Destroy", "HTTP.Server.Destroy"}));
}

// Checks the server status mapping and how out-of-range values print. It also checks the local
// port check, and which settings are cached and which are fetched on each read.
TEST_F(HttpResults, TheServerMapsItsStatusCachesAndChecksItsPort) {
    server.reply("HTTP.Server.GetMaximumSegmentSize", Pack(std::int32_t{1460}));
    server.reply("HTTP.Server.IsPragueEnabled", Pack(std::int32_t{1}));
    server.reply("HTTP.Server.GetClientIdentifiers", Pack(std::vector<std::string>{"", "a"}));
    server.reply("HTTP.Server.GetStatus", Pack(std::int32_t{100}));
    API::HTTPServer& httpServer = NewHttpServer();
    // Codes 100 and 110 map to Running and Stopped, and 900 to Error. 0 and -1 both fall back to
    // Unknown.
    for (const auto& [wire, status] : std::vector<std::pair<std::int32_t, API::HTTPServerStatus>>{
             {100, API::HTTPServerStatus::Running}, {110, API::HTTPServerStatus::Stopped},
             {900, API::HTTPServerStatus::Error}, {0, API::HTTPServerStatus::Unknown},
             {-1, API::HTTPServerStatus::Unknown}}) {
        server.reply("HTTP.Server.GetStatus", Pack(wire));
        EXPECT_EQ(httpServer.StatusGet(), status) << wire;
    }
    std::ostringstream printed;
    // Values outside the enum print as "(Invalid: n)" instead of throwing.
    printed << static_cast<API::HTTPServerStatus>(4) << static_cast<API::HTTPServerStatus>(-1);
    EXPECT_EQ(printed.str(), "(Invalid: 4)(Invalid: -1)");

    server.clearCalls();
    // Port 0 and negative ports are refused locally with InvalidConfig before any call is sent.
    // 70000 is passed on unchanged, so no upper bound is checked here.
    EXPECT_THROW(httpServer.PortSet(0), API::PrivateExceptions::InvalidConfig);
    EXPECT_THROW(httpServer.PortSet(-1), API::PrivateExceptions::InvalidConfig);
    EXPECT_TRUE(Sent().empty());
    httpServer.PortSet(70000);
    EXPECT_EQ(HttpSecondArgument<std::int32_t>(server.argumentsOf("HTTP.Server.SetPort").at(0)), 70000);

    server.clearCalls();
    // The session storage check sends no call. The segment size is fetched once and then cached,
    // while Prague is queried on every read, as the log below shows.
    EXPECT_TRUE(httpServer.SessionStorageIsEnabled());
    EXPECT_EQ(httpServer.MaximumSegmentSizeGet(), 1460);
    EXPECT_EQ(httpServer.MaximumSegmentSizeGet(), 1460);
    EXPECT_TRUE(httpServer.TcpPragueIsEnabled());
    EXPECT_TRUE(httpServer.TcpPragueIsEnabled());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.Server.GetMaximumSegmentSize", "HTTP.Server.IsPragueEnabled",
                                                "HTTP.Server.IsPragueEnabled"}));
    // A server failure listing several exception types surfaces as ConfigError. The cached 1460
    // survives the refused set.
    server.fail("HTTP.Server.SetMaximumSegmentSize", {"DomainError", "ConfigError", "InvalidConfig"}, "no");
    EXPECT_THROW(httpServer.MaximumSegmentSizeSet(9000), API::ConfigError);
    // After TcpPragueEnable the flag is answered from the local value, so neither read below sends
    // a call.
    httpServer.TcpPragueEnable(false);
    server.clearCalls();
    EXPECT_EQ(httpServer.MaximumSegmentSizeGet(), 1460);
    EXPECT_FALSE(httpServer.TcpPragueIsEnabled());
    EXPECT_TRUE(Sent().empty());

    // An empty identifier from the server still counts as a session and as a client. "A" is not
    // found although "a" is, so the lookup is case-sensitive.
    EXPECT_TRUE(httpServer.HasSession(""));
    EXPECT_FALSE(httpServer.HasSession("A"));
    EXPECT_NE(httpServer.DescriptionGet().find("NumberOfClients: 2"), std::string::npos);
}

TEST_F(HttpResults, SnapshotGettersRatesAndMissingCounters) {
    // Tx total is 300 + 500 = 800 bytes, and the Tx rate duration is 1800 - 1000 = 800 ns. Rx
    // sends zero bytes and has no time counters, so its rate is 0 over 0.
    AnswerCounters(HttpCounters({{Id::TxHeaderBytes, 300}, {Id::TxPayloadBytes, 500}, {Id::TimeFirstSent, 1000},
                                 {Id::TimeLastSent, 1800}, {Id::RxHeaderBytes, 0}, {Id::RxPayloadBytes, 0},
                                 {Id::MinimumLatency, 0}, {Id::TimeSnapshotRequested, 99}}),
                   55);
    API::HTTPResultSnapshot& snapshot = *NewClient().ResultGet();
    EXPECT_EQ(snapshot.TxByteCountTotalGet(), 800);
    const API::DataRate tx = snapshot.TxByteCountRateGet();
    EXPECT_EQ(tx.SizeGet().BytesGet(), 800);
    EXPECT_EQ(tx.DurationGet().NanosecondsGet(), 800);
    const API::DataRate rx = snapshot.RxByteCountRateGet();  // nothing received: no time counter read
    EXPECT_EQ(rx.SizeGet().BytesGet(), 0);
    EXPECT_EQ(rx.DurationGet().NanosecondsGet(), 0);
    // A minimum latency of 0 is returned as it is. The absent average counter yields the caller's
    // fallback of -1 instead of throwing.
    EXPECT_EQ(snapshot.LatencyMinimumGet(-1), 0);
    EXPECT_EQ(snapshot.LatencyAverageGet(-1), -1);
    // The refresh timestamp comes from the TimeSnapshotRequested counter (99).
    // TimeSnapshotRequested() returns the snapshot's own time (55).
    EXPECT_EQ(snapshot.RefreshTimestampGet(), 99);
    EXPECT_EQ(snapshot.TimeSnapshotRequested(), 55);

    // Each row holds counters that lack one needed value, the getter that must fail, and the
    // counter name the error must report.
    struct Missing {
        CH::SessionInfo::CounterMap counters;
        std::function<void(const API::HTTPResultSnapshot&)> read;
        const char* name;
    };
    // With only the header present the payload is reported, and with neither the header is
    // reported. So the header is looked up first.
    const std::vector<Missing> missing = {
        {HttpCounters({{Id::TxHeaderBytes, 300}}), [](auto& s) { s.TxByteCountTotalGet(); }, "TxPayloadBytes"},
        {HttpCounters({}), [](auto& s) { s.TxByteCountTotalGet(); }, "TxHeaderBytes"},
        {HttpCounters({{Id::TxHeaderBytes, 1}, {Id::TxPayloadBytes, 1}, {Id::TimeFirstSent, 1}}),
         [](auto& s) { s.TxByteCountRateGet(); }, "TimeLastSent"},
        {HttpCounters({{Id::TxHeaderBytes, 1}, {Id::TxPayloadBytes, 1}, {Id::TimeLastSent, 1}}),
         [](auto& s) { s.TxByteCountRateGet(); }, "TimeFirstSent"},
        {HttpCounters({}), [](auto& s) { s.RefreshTimestampGet(); }, "TimeSnapshotRequested"},
    };
    for (const Missing& row : missing) {
        SCOPED_TRACE(row.name);
        AnswerCounters(row.counters);
        // Refresh fetches the counters scripted for this row; the snapshot keeps no values from
        // earlier rows.
        snapshot.Refresh();
        try {
            row.read(snapshot);
            ADD_FAILURE() << "no error";
        } catch (const API::PrivateExceptions::CounterUnavailable& error) {
            EXPECT_EQ(std::string(error.what()), std::string("The counter ") + row.name + " is unavailable");
        }
        // The refresh still records the snapshot time of 77, even though one of its counters is
        // missing.
        EXPECT_EQ(snapshot.TimeSnapshotRequested(), 77);
    }
}

// Byte totals, rate durations and packet times after the first sample, from
// counters at the ends of the range: each reads the wrapped sum or difference.
TEST_F(HttpResults, FiguresOfExtremeCountersWrap) {
    // Each row supplies a and b with their expected wrapped sum and difference. Header and
    // last-time counters take a; payload and first-time counters take b.
    API::HTTPResultSnapshot& snapshot = *NewClient().ResultGet();
    for (const ExtremeCounters::Pair& row : ExtremeCounters::kPairs) {
        SCOPED_TRACE(row.name);
        AnswerCounters(HttpCounters({{Id::TxHeaderBytes, row.a}, {Id::TxPayloadBytes, row.b}, {Id::RxHeaderBytes, row.a},
                                     {Id::RxPayloadBytes, row.b}, {Id::TimeLastSent, row.a}, {Id::TimeFirstSent, row.b},
                                     {Id::TimeLastReceived, row.a}, {Id::TimeFirstReceived, row.b},
                                     {Id::TimeFirstSnapshotCreated, row.b}, {Id::TimeSnapshotRequested, 1}}));
        snapshot.Refresh();
        EXPECT_EQ(snapshot.TxByteCountTotalGet(), row.sum);
        EXPECT_EQ(snapshot.RxByteCountTotalGet(), row.sum);
        // Both directions get identical inputs, so both rates must give the same wrapped size and
        // duration.
        for (const API::DataRate& rate : {snapshot.TxByteCountRateGet(), snapshot.RxByteCountRateGet()}) {
            EXPECT_EQ(rate.SizeGet().BytesGet(), row.sum);
            EXPECT_EQ(rate.DurationGet().NanosecondsGet(), row.difference);
        }
        // A packet time of 0 is none yet.
        const std::string time = row.a == 0 ? "(not available)" : API::Duration(row.difference).toString();
        const std::string description = snapshot.DescriptionGet();
        for (const char* attribute : {"Tx.Time.Last: ", "Rx.Time.Last: "})
            EXPECT_NE(description.find(attribute + time + "\n"), std::string::npos) << attribute << "\n" << description;
    }
}

// Checks that the average speed counts the payload the method moves toward each side. For a
// client, GET counts the 200 received and PUT the 100 sent, and the server side is mirrored. POST
// is refused on both sides.
TEST_F(HttpResults, AverageSpeedFollowsThePayloadBySideAndMethod) {
    AnswerCounters(HttpCounters({{Id::TxHeaderBytes, 0}, {Id::TxPayloadBytes, 100}, {Id::TimeFirstSent, 0},
                                 {Id::TimeLastSent, 10}, {Id::RxHeaderBytes, 0}, {Id::RxPayloadBytes, 200},
                                 {Id::TimeFirstReceived, 0}, {Id::TimeLastReceived, 10}}));
    API::HTTPClient& client = NewClient();
    API::HTTPServer& httpServer = NewHttpServer();
    struct Row {
        const char* method;
        // 0 marks a method whose speed read must throw instead of returning bytes.
        std::int64_t clientBytes;  // 0: refused
        std::int64_t serverBytes;
    };
    for (const Row& row : {Row{"GET", 200, 100}, Row{"PUT", 100, 200}, Row{"POST", 0, 0}}) {
        SCOPED_TRACE(row.method);
        server.reply("HTTP.SessionInfo.GetMethod", Pack(std::string(row.method)));
        // Dropping the cached session infos makes the speed read pick up the method this row
        // scripts rather than the one read earlier.
        client.HttpSessionInfoDestroy();
        httpServer.HttpSessionInfoDestroy("id");
        const API::HTTPResultSnapshot& onClient = *client.ResultGet();
        const API::HTTPResultSnapshot& onServer = *httpServer.ResultGet("id");
        if (row.clientBytes == 0) {
            EXPECT_THROW(onClient.AverageDataSpeedGet(), API::InvalidEnumException<API::HTTPRequestMethod>);
            EXPECT_THROW(onServer.AverageDataSpeedGet(), API::InvalidEnumException<API::HTTPRequestMethod>);
            continue;
        }
        EXPECT_EQ(onClient.AverageDataSpeedGet().SizeGet().BytesGet(), row.clientBytes);
        EXPECT_EQ(onServer.AverageDataSpeedGet().SizeGet().BytesGet(), row.serverBytes);
    }
}

// Checks that one batched call refreshes several snapshots and that each answer reaches the
// snapshot with the matching id.
TEST_F(HttpResults, ABatchedRefreshAppliesEachAnswerToItsSnapshot) {
    // The handler answers each id n with snapshot time n and a TimeSnapshotRequested counter of
    // 2n. Ids 6000 and 6001 thus give times 6000 and 6001 and a timestamp of 12002.
    server.on("HTTP.SessionInfo.GetCumulativeSnapshot/Batch", [](const RecursiveAttribute& arguments) {
        std::vector<RemoteId> ids;
        Corvane::RPC::Detail::UnpackTuple(arguments, std::tie(ids));
        std::vector<CH::SessionInfo::Snapshot> answers;
        for (const RemoteId& id : ids)
            answers.emplace_back(id.asInt64(), HttpCounters({{Id::TimeSnapshotRequested, id.asInt64() * 2}}));
        return Pack(answers);
    });
    API::HTTPResultSnapshot& first = *NewClient().ResultGet();
    API::HTTPResultSnapshot& second = *NewClient().ResultGet();
    server.clearCalls();
    API::Detail::RefreshResultsByOwner({&first, &second});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.SessionInfo.GetCumulativeSnapshot/Batch"}));
    EXPECT_EQ(first.TimeSnapshotRequested(), 6000);
    EXPECT_EQ(second.TimeSnapshotRequested(), 6001);
    EXPECT_EQ(second.RefreshTimestampGet(), 12002);
    server.clearCalls();
    // A single Refresh uses the unbatched call, which gets the fixture's default time of 77.
    second.Refresh();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.SessionInfo.GetCumulativeSnapshot"}));
    EXPECT_EQ(second.TimeSnapshotRequested(), 77);
}

// Fixture for capture tests: a temporary file whose name includes the process id, deleted when the
// test ends.
class CapturedData : public HttpServerTest {
protected:
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("flumen-capture-" + std::to_string(::getpid()) + ".bin");
    ~CapturedData() override { std::filesystem::remove(file); }

    // Reads the whole file in binary mode, so NUL and high bytes come back unchanged.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(CapturedData, EveryByteIsKeptAndSavedUnchanged) {
    // The explicit length of 7 keeps the leading NUL, which a plain C string would cut off.
    const std::string bytes("\x00\xff\x7f\x80 ok", 7);
    server.reply("HTTP.Client.GetCapture", Pack(bytes));
    API::HTTPClient& client = NewClient();
    API::CapturedHTTPData* first = client.CaptureGet();
    EXPECT_EQ(first->HttpSizeGet(), 7u);
    EXPECT_EQ(first->HttpBytesGet(), bytes);
    { std::ofstream(file) << std::string(100, 'x'); }
    first->HttpBytesSave(file.string());
    EXPECT_EQ(Read(file), bytes);

    server.reply("HTTP.Client.GetCapture", Pack(std::string()));
    API::CapturedHTTPData* second = client.CaptureGet();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->HttpBytesGet(), bytes);  // an earlier object stays for its native caller
    // An empty capture still writes the file, leaving it present but empty.
    second->HttpBytesSave(file.string());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Read(file), "");

    Corvane::Testing::BindingReferrer held;
    // An object with a back reference belongs to a binding. It is released only after the binding
    // lets go and a later CaptureGet runs.
    second->SetBackReference(&held);  // a binding took the second
    server.reply("HTTP.Client.GetCapture", Pack(std::string("third")));
    API::CapturedHTTPData* third = client.CaptureGet();
    server.fail("HTTP.Client.GetCapture", {"TechnicalError"}, "gone");
    // A failed CaptureGet throws but leaves every earlier object readable.
    EXPECT_THROW(client.CaptureGet(), API::TechnicalError);
    EXPECT_EQ(first->HttpBytesGet(), bytes);
    EXPECT_EQ(second->HttpSizeGet(), 0u);
    EXPECT_EQ(third->HttpBytesGet(), "third");

    // Once the binding let go of the second, the next call releases it; the native caller's stay.
    held.referred = false;
    server.reply("HTTP.Client.GetCapture", Pack(std::string()));
    client.CaptureGet();
    EXPECT_TRUE(held.objectDestroyed);
    EXPECT_EQ(first->HttpSizeGet(), 7u);
    // "third" is five bytes; objects without a back reference survive that release.
    EXPECT_EQ(third->HttpSizeGet(), 5u);

    // CaptureClear releases every one.
    client.CaptureClear();
    EXPECT_FALSE(API::IsLiveInstance(first));
    EXPECT_FALSE(API::IsLiveInstance(third));
}

// Checks that a save which cannot be written raises SystemError naming the path, and creates
// nothing. The target sits below the temporary file, used as a directory, which cannot succeed.
TEST_F(CapturedData, AFileThatCannotBeWrittenRaisesSystemError) {
    server.reply("HTTP.Client.GetCapture", Pack(std::string("abc")));
    API::CapturedHTTPData* data = NewClient().CaptureGet();
    const std::filesystem::path missing = file / "no-such-directory" / "out.bin";
    try {
        data->HttpBytesSave(missing.string());
        ADD_FAILURE() << "no error";
    } catch (const API::PrivateExceptions::SystemError& error) {
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// Checks that enumeration texts round-trip and that unknown texts are refused with their exact
// messages. Method codes 0 to 7 must parse back even from lowercased text, so method parsing
// accepts lowercase; status codes 0 to 6 and algorithm codes 0 to 4 round-trip as converted.
TEST(HttpEnumerations, TextsRoundTripAndUnknownTextsFail) {
    for (int value = 0; value <= 7; ++value) {
        const auto method = static_cast<API::HTTPRequestMethod>(value);
        EXPECT_EQ(API::ParseHTTPRequestMethodFromString(API::StringToLower(API::ConvertHTTPRequestMethodToString(method))),
                  method);
    }
    for (int value = 0; value <= 6; ++value) {
        const auto status = static_cast<API::HTTPRequestStatus>(value);
        EXPECT_EQ(API::ParseHTTPRequestStatusFromString(API::ConvertHTTPRequestStatusToString(status)), status);
    }
    for (int value = 0; value <= 4; ++value) {
        const auto algorithm = static_cast<API::TCPCongestionAvoidanceAlgorithm>(value);
        EXPECT_EQ(API::ParseTCPCongestionAvoidanceAlgorithmFromString(
                      API::ConvertTCPCongestionAvoidanceAlgorithmToString(algorithm)),
                  algorithm);
    }
    EXPECT_EQ(API::ParseHTTPRequestTypeFromString("duration"), API::HTTPRequestType::Duration);
    EXPECT_EQ(API::ParseRequestStartType("SCHEDULED"), API::HTTPClient::RequestStartType::Scheduled);
    EXPECT_EQ(API::ConvertHTTPMultiClientStatusToString(API::HTTPMultiClientStatus::Stopped), "Stopped");
    EXPECT_EQ(API::ParseTCPConnectionStateFromString("TIME_WAIT"), API::TCPConnectionState::TIME_WAIT);

    struct Refused {
        std::function<void()> parse;
        std::string message;
    };
    // A leading space is refused for methods and a trailing one for algorithms, so neither parser
    // trims its input. Some messages name the enum type and others do not.
    const std::vector<Refused> refused = {
        {[] { API::ParseHTTPRequestMethodFromString(" get"); }, "Failed to parse enum string:  get"},
        {[] { API::ParseHTTPRequestStatusFromString("Done"); }, "Failed to parse enum string: HTTPRequestStatus: Done"},
        {[] { API::ParseRequestStartType("later"); }, "Failed to parse enum string: RequestStartType: later"},
        {[] { API::ParseTCPConnectionStateFromString("closed"); }, "Failed to parse enum string: closed"},
        {[] { API::ParseTCPCongestionAvoidanceAlgorithmFromString("Reno "); },
         "Invalid TCP congestion avoidance algorithm: Reno "},
    };
    for (const Refused& row : refused) {
        try {
            row.parse();
            ADD_FAILURE() << row.message;
        } catch (const API::ConfigError& error) {
            EXPECT_EQ(std::string(error.what()), row.message);
        }
    }
    // Converting -1 throws, and its extra info names the enum type and the raw value.
    try {
        API::ConvertHTTPRequestMethodToString(static_cast<API::HTTPRequestMethod>(-1));
        ADD_FAILURE();
    } catch (const API::InvalidEnumException<API::HTTPRequestMethod>& error) {
        EXPECT_EQ(error.GetAdditionalInfo(), "API::HTTPRequestMethod: -1");
    }
    // Status 7 lies one past the 0 to 6 range that round-trips above. Connection state 0 is no
    // valid value at all.
    EXPECT_THROW(API::ConvertHTTPRequestStatusToString(static_cast<API::HTTPRequestStatus>(7)),
                 API::InvalidEnumException<API::HTTPRequestStatus>);
    EXPECT_THROW(API::ConvertTCPConnectionStateToString(static_cast<API::TCPConnectionState>(0)),
                 API::InvalidEnumException<API::TCPConnectionState>);
    std::ostringstream printed;
    // Known values print by name. Counter id 265 has none and prints as "CounterId(265)".
    printed << API::HTTPRequestStatus::Connecting << CH::SessionInfo::CounterId::Jitter
            << static_cast<CH::SessionInfo::CounterId>(265);
    EXPECT_EQ(printed.str(), "ConnectingJitterCounterId(265)");
}

}  // namespace
