// A stream's counter snapshot and runtime status: counters as the server
// reported them, missing ones, frame sizes of 32 bits, clearing, raw status
// values to enumerations and texts, and batched against single refreshes.
#include <gtest/gtest.h>

#include <sstream>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/Flumen.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/StreamResultSnapshot.h"
#include "flumen/api/StreamRuntimeStatus.h"
#include "StreamFixture.h"

using namespace StreamTest;
namespace CS = Corvane::Communication::Stream;
using API::StreamRuntimeStatus;
using Status = StreamRuntimeStatus::transmit_status;
using ErrorStatus = StreamRuntimeStatus::transmit_error_status;
using ErrorSource = StreamRuntimeStatus::transmit_error_source;

namespace {

// Wraps id-value pairs into a counter map so records can be written inline; a counter id left out
// is absent from the record, and the snapshot then reports it as unavailable.
CS::CounterMap Map(std::map<CS::CounterId, std::int64_t> entries) { return CS::CounterMap(entries); }

// Records carry their interval duration unless a test leaves it out.
constexpr std::int64_t kInterval = 1000000000;

// Answers the stream result commands per stream id, singly and batched.
class StreamResults : public StreamServer {
protected:
    // Single commands carry the stream id as their first argument; batched commands carry only a
    // list of ids and are answered with one record per id, in the order asked.
    StreamResults() {
        server.on("Stream.GetCounters", [this](const RecursiveAttribute& a) { return Pack(counters(FirstId(a))); });
        server.on("Stream.GetRuntimeStatus",
                  [this](const RecursiveAttribute& a) { return Pack(status(FirstId(a))); });
        // With `extraRecord` set, the last record is appended a second time, so the reply holds
        // one record more than there were ids.
        server.on("Stream.GetCounters/Batch", [this](const RecursiveAttribute& a) {
            std::vector<CS::StreamResult> records;
            for (const RemoteId& id : BatchIds(a)) records.push_back(counters(id.asInt64()));
            if (extraRecord) records.push_back(records.back());
            return Pack(records);
        });
        server.on("Stream.GetRuntimeStatus/Batch", [this](const RecursiveAttribute& a) {
            std::vector<CS::RuntimeStatusResult> records;
            for (const RemoteId& id : BatchIds(a)) records.push_back(status(id.asInt64()));
            return Pack(records);
        });
    }

    // A batched request's whole argument is the vector of stream ids, so it is unpacked as one
    // value rather than through `FirstId`.
    static std::vector<RemoteId> BatchIds(const RecursiveAttribute& arguments) {
        std::vector<RemoteId> ids;
        Corvane::RPC::Detail::UnpackStructImpl(arguments, ids);
        return ids;
    }
    // A record scripted with `setCounters` wins; otherwise a default is derived from the id:
    // refresh timestamp id*10, id packets and 60*id bytes, so stream 2000 answers 20000, 2000 and
    // 120000.
    CS::StreamResult counters(std::int64_t id) {
        std::lock_guard lock(mutex);
        auto it = counterRecords.find(id);
        return it != counterRecords.end()
                   ? it->second
                   : CS::StreamResult(id * 10, Map({{CS::CounterId::PacketCount, id},
                                                    {CS::CounterId::ByteCount, 60 * id},
                                                    {CS::CounterId::IntervalDuration, kInterval}}));
    }
    // The record's timestamp is the stream id, so every status refresh of stream 2000 reports
    // refresh timestamp 2000; without a scripted map, `status` keeps the default map of
    // `RuntimeStatusResult`.
    CS::RuntimeStatusResult status(std::int64_t id) {
        std::lock_guard lock(mutex);
        CS::RuntimeStatusResult record;
        record.timestamp = id;
        auto it = statusMaps.find(id);
        if (it != statusMaps.end()) record.status = it->second;
        return record;
    }
    // Replaces any record scripted earlier for this id; takes the same lock as the handlers that
    // read the maps.
    void setCounters(std::int64_t id, CS::StreamResult record) {
        std::lock_guard lock(mutex);
        counterRecords[id] = std::move(record);
    }
    void setStatus(std::int64_t id, std::map<CS::RuntimeStatusId, std::int32_t> map) {
        std::lock_guard lock(mutex);
        statusMaps[id] = std::move(map);
    }

    // Guards both scripted maps between the test's setters and the reply handlers.
    std::mutex mutex;
    std::map<std::int64_t, CS::StreamResult> counterRecords;
    std::map<std::int64_t, std::map<CS::RuntimeStatusId, std::int32_t>> statusMaps;
    // Only the batched counter reply looks at this flag.
    bool extraRecord = false;
};

// Runs a getter and returns the info of the `CounterUnavailable` it throws, after checking that
// its public name is `DomainError`; if the getter returns, "(none missing)" makes the caller's
// comparison with a counter name fail.
std::string MissingCounter(const std::function<void()>& getter) {
    try {
        getter();
    } catch (const API::PrivateExceptions::CounterUnavailable& e) {
        EXPECT_EQ(e.getPublicName(), "DomainError");
        return e.getInfo();
    }
    return "(none missing)";
}

TEST_F(StreamResults, TheSnapshotReadsTheCountersOfItsRecordAndNamesTheMissingOnes) {
    // Scripts the first stream, id 2000: refresh timestamp 77, and a maximum frame size of
    // 4294967295, which does not fit a signed 32-bit value.
    setCounters(2000, CS::StreamResult(77, Map({{CS::CounterId::PacketCount, 12},
                                                {CS::CounterId::ByteCount, 1200},
                                                {CS::CounterId::Timestamp, 70},
                                                {CS::CounterId::FramesizeMaximum, 4294967295LL},
                                                {CS::CounterId::IntervalDuration, 1000}})));
    API::Stream& stream = NewStream();
    server.clearCalls();
    // Only the first `ResultGet` fetches; the second returns the same snapshot, and the request
    // list holds a single `Stream.GetCounters`.
    API::StreamResultSnapshot& snapshot = *stream.ResultGet();
    EXPECT_EQ(stream.ResultGet(), &snapshot);
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Stream.GetCounters"}));
    EXPECT_EQ(snapshot.PacketCountGet(), 12);
    EXPECT_EQ(snapshot.ByteCountGet(), 1200);
    EXPECT_EQ(snapshot.TimestampGet(), 70);
    EXPECT_EQ(snapshot.RefreshTimestampGet(), 77);
    EXPECT_EQ(snapshot.FramesizeMaximumGet(), -1);  // the low 32 bits, signed
    EXPECT_EQ(snapshot.IntervalDurationGet(), 1000);
    // Counters absent from the record: each getter must throw and name the counter in its info.
    const std::vector<std::pair<std::string, std::function<void()>>> missing = {
        {"TimestampFirst", [&] { snapshot.TimestampFirstGet(); }},
        {"TimestampLast", [&] { snapshot.TimestampLastGet(); }},
        {"FramesizeMinimum", [&] { snapshot.FramesizeMinimumGet(); }},
    };
    for (const auto& [name, getter] : missing) EXPECT_EQ(MissingCounter(getter), name);
    // The description lists a missing counter as "(unavailable)" instead of throwing.
    const std::string description = snapshot.DescriptionGet();
    EXPECT_NE(description.find("Timestamp.First: (unavailable)"), std::string::npos) << description;
    EXPECT_NE(description.find("PacketCount: 12"), std::string::npos) << description;

    // Clearing empties the snapshot: refresh timestamp 0, and even the packet count is missing
    // until the next refresh.
    stream.ResultClear();
    EXPECT_EQ(snapshot.RefreshTimestampGet(), 0);
    EXPECT_EQ(MissingCounter([&] { snapshot.PacketCountGet(); }), "PacketCount");
    // The scripted record for 2000 is still in place, so the refresh brings back 12 packets.
    snapshot.Refresh();
    EXPECT_EQ(snapshot.PacketCountGet(), 12);
}

TEST_F(StreamResults, AFailedRefreshKeepsTheCountersAndAFailedFirstFetchKeepsNoSnapshot) {
    API::Stream& stream = NewStream();
    // The error classes DomainError and ConfigError surface as `API::ConfigError`; a failed first
    // fetch leaves no snapshot behind, so the next `ResultGet` asks again.
    server.fail("Stream.GetCounters", {"DomainError", "ConfigError"}, "gone");
    EXPECT_THROW(stream.ResultGet(), API::ConfigError);
    // `fail` replaced the handler, so the counting one is put back.
    server.on("Stream.GetCounters", [this](const RecursiveAttribute& a) { return Pack(counters(FirstId(a))); });
    API::StreamResultSnapshot& snapshot = *stream.ResultGet();
    server.fail("Stream.GetCounters", {"DomainError", "ConfigError"}, "gone");
    EXPECT_THROW(snapshot.Refresh(), API::ConfigError);
    // 2000 is the default packet count of stream 2000, kept from the fetch before the failed
    // refresh.
    EXPECT_EQ(snapshot.PacketCountGet(), 2000);
}

// One raw status map sent by the server and the three enumerators it must read as.
struct StatusCase {
    std::map<CS::RuntimeStatusId, std::int32_t> raw;
    Status status;
    ErrorStatus errorStatus;
    ErrorSource errorSource;
};

TEST_F(StreamResults, RawStatusValuesBecomeTheirEnumerators) {
    using Id = CS::RuntimeStatusId;
    // Traced raw values: TransmitState 2 reads ACTIVE, 1 INACTIVE, 0 and 3 UNKNOWN; ErrorStatus 1
    // reads OUT_OF_RESOURCES, 2 and -1 UNKNOWN; ErrorSource 3 reads TXUSER, 1 INTERFACE_HARDWARE,
    // 4 and -5 UNKNOWN; a map with no keys reads INACTIVE, NONE, NONE.
    const std::vector<StatusCase> cases = {
        {{{Id::TransmitState, 2}}, Status::ACTIVE, ErrorStatus::NONE, ErrorSource::NONE},
        {{}, Status::INACTIVE, ErrorStatus::NONE, ErrorSource::NONE},
        {{{Id::TransmitState, 0}, {Id::ErrorStatus, 1}, {Id::ErrorSource, 3}}, Status::UNKNOWN,
         ErrorStatus::OUT_OF_RESOURCES, ErrorSource::TXUSER},
        {{{Id::TransmitState, 3}, {Id::ErrorStatus, 2}, {Id::ErrorSource, 4}}, Status::UNKNOWN, ErrorStatus::UNKNOWN,
         ErrorSource::UNKNOWN},
        {{{Id::TransmitState, 1}, {Id::ErrorStatus, -1}, {Id::ErrorSource, -5}}, Status::INACTIVE,
         ErrorStatus::UNKNOWN, ErrorSource::UNKNOWN},
        {{{Id::ErrorSource, 1}}, Status::INACTIVE, ErrorStatus::NONE, ErrorSource::INTERFACE_HARDWARE},
    };
    API::Stream& stream = NewStream();
    StreamRuntimeStatus& status = *stream.StatusGet();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // A key the answer leaves out keeps the record's default.
        std::map<CS::RuntimeStatusId, std::int32_t> map = CS::RuntimeStatusResult().status;
        for (const auto& [key, value] : cases[i].raw) map[key] = value;
        // The empty case sends a map with no keys at all, not the defaults.
        if (cases[i].raw.empty()) map.clear();
        setStatus(2000, map);
        status.Refresh();
        EXPECT_EQ(status.StatusGet(), cases[i].status);
        EXPECT_EQ(status.ErrorStatusGet(), cases[i].errorStatus);
        EXPECT_EQ(status.ErrorSourceGet(), cases[i].errorSource);
        // The fixture's status timestamp is the stream id, so this holds for every case.
        EXPECT_EQ(status.RefreshTimestampGet(), 2000);
    }
    EXPECT_EQ(stream.StatusGet(), &status);
    // The description shows the last case, whose only raw entry is ErrorSource 1.
    const std::string description = status.DescriptionGet();
    for (const char* attribute : {"ErrorSource: Interface", "ErrorStatus: None", "Refresh timestamp: 2000",
                                  "Status: Inactive"})
        EXPECT_NE(description.find(attribute), std::string::npos) << attribute;
}

TEST(StreamRuntimeStatusTexts, EveryMemberHasItsTextAndOtherValuesAreRefused) {
    EXPECT_EQ(API::ConvertRuntimeTransmitStatus(Status::UNKNOWN), "UnknownTransmitStatus");
    EXPECT_EQ(API::ConvertRuntimeTransmitStatus(Status::ACTIVE), "Active");
    EXPECT_EQ(API::ConvertRuntimeTransmitErrorStatus(ErrorStatus::OUT_OF_RESOURCES), "OutOfResources");
    EXPECT_EQ(API::ConvertRuntimeTransmitErrorSource(ErrorSource::INTERFACE_HARDWARE), "Interface");
    EXPECT_EQ(API::ConvertRuntimeTransmitErrorSource(ErrorSource::SCHEDULING_CONFLICT), "SchedulingConflict");
    std::ostringstream printed;
    printed << Status::INACTIVE << ' ' << ErrorStatus::NONE << ' ' << ErrorSource::TXUSER;
    EXPECT_EQ(printed.str(), "Inactive None TxUser");
    try {
        // The raw value 2 reads as ACTIVE above, but 2 as a `transmit_status` value has no text;
        // the error info names the type and the number.
        API::ConvertRuntimeTransmitStatus(static_cast<Status>(2));
        ADD_FAILURE() << "no error";
    } catch (const API::InvalidEnumException<Status>& e) {
        EXPECT_EQ(e.GetAdditionalInfo(), "API::StreamRuntimeStatus::transmit_status: 2");
    }
    EXPECT_THROW(API::ConvertRuntimeTransmitErrorSource(static_cast<ErrorSource>(4)),
                 API::InvalidEnumException<ErrorSource>);
}

TEST_F(StreamResults, ABatchFetchesEveryStreamOnceAndWithoutItEachAlone) {
    // The streams get ids 2000, 2001 and 2002 from the fixture's counter.
    std::vector<API::Stream*> streams = {&NewStream(), &NewStream(), &NewStream()};
    // Three counter snapshots followed by three status objects; the refresh below takes them as
    // one mixed list.
    std::vector<API::AbstractRefreshableResult*> results;
    for (API::Stream* stream : streams) results.push_back(stream->ResultGet());
    for (API::Stream* stream : streams) results.push_back(stream->StatusGet());
    // Scripted after the snapshots exist, so only the batched refresh can show the counts id+1.
    for (std::int64_t id : {2000, 2001, 2002})
        setCounters(id, CS::StreamResult(5, Map({{CS::CounterId::PacketCount, id + 1},
                                                 {CS::CounterId::IntervalDuration, kInterval}})));
    server.clearCalls();
    // One batched command per kind of result, counters first, and no single fetches.
    root->ResultsRefresh(results);
    EXPECT_EQ(Requests(server),
              (std::vector<std::string>{"Stream.GetCounters/Batch", "Stream.GetRuntimeStatus/Batch"}));
    // The ids go out in the order of the snapshots in `results`.
    std::vector<RemoteId> asked = BatchIds(server.argumentsOf("Stream.GetCounters/Batch").at(0));
    EXPECT_EQ(asked, (std::vector<RemoteId>{RemoteId(2000), RemoteId(2001), RemoteId(2002)}));
    // Stream 2002 was scripted with 2002+1 = 2003 packets.
    EXPECT_EQ(streams[2]->ResultGet()->PacketCountGet(), 2003);
    EXPECT_EQ(streams[1]->StatusGet()->RefreshTimestampGet(), 2001);

    // A reply with a record too many changes none of the snapshots.
    extraRecord = true;
    // Records without counters: had they been applied, the packet count would read as missing.
    for (std::int64_t id : {2000, 2001, 2002}) setCounters(id, CS::StreamResult(6, Map({})));
    const std::vector<API::AbstractRefreshableResult*> snapshots(results.begin(), results.begin() + 3);
    // Four records for three ids raise `TechnicalError`, and the first batch's 2001 stays.
    EXPECT_THROW(root->ResultsRefresh(snapshots), API::TechnicalError);
    EXPECT_EQ(streams[0]->ResultGet()->PacketCountGet(), 2001);
}

// The command list advertised here has neither batched command.
class StreamResultsOfAnOldServer : public StreamResults {
protected:
    StreamResultsOfAnOldServer() {
        server.on("RPC.Server.GetCommands", [](const RecursiveAttribute&) {
            return Pack(std::vector<std::string>{"Server.GetInterfaces", "Port.Create", "Port.Destroy",
                                                 "Stream.Create", "Stream.Destroy", "Stream.GetCounters",
                                                 "Stream.GetRuntimeStatus"});
        });
    }
};

// Without the batched commands, `ResultsRefresh` sends one `Stream.GetCounters` per snapshot, in
// list order.
TEST_F(StreamResultsOfAnOldServer, WithoutTheBatchedCommandsEachResultIsFetchedAlone) {
    std::vector<API::AbstractRefreshableResult*> results = {NewStream().ResultGet(), NewStream().ResultGet()};
    server.clearCalls();
    root->ResultsRefresh(results);
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Stream.GetCounters", "Stream.GetCounters"}));
}

}  // namespace
