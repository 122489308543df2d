// Network-information monitors of an endpoint: creation and removal on the
// agent, the merge of fetched samples (same time as the newest updates it,
// older is dropped, newer is appended; all or nothing, batched too), the
// interval cache, the lookups and a sample's interfaces merged by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "flumen/api/DeviceInfo.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/NetworkInfoMonitor.h"
#include "flumen/api/NetworkInfoMonitorResultData.h"
#include "flumen/api/NetworkInfoMonitorResultHistory.h"
#include "flumen/api/NetworkInterface.h"
#include "flumen/communication/MalformedReply.h"
#include "RallyhubFixture.h"
#include "TreeBuilders.h"

using namespace ApiRallyhubTest;

namespace {

// Four sample times in ascending order, one interval apart, so that each merge case can name a
// time older, equal to or newer than the newest held one; kT2 + 1 in LookupsAndClear falls between
// two of them.
constexpr std::int64_t kT1 = 1000000000, kT2 = 2000000000, kT3 = 3000000000, kT4 = 4000000000;

// A sample of `time` whose interfaces are wired ones of these names, each
// with `address` as its one IPv4 address.
MD::NetworkInfoMonitorResultData MonitorSample(std::int64_t time, std::vector<std::string> names = {"eth0"},
                                               const std::string& address = "10.0.0.1") {
    MD::NetworkInfoMonitorResultData sample;
    sample.timestamp = time;
    // Every sample gets the same duration, which LookupsAndClear reads back as 1000000000 through
    // IntervalDurationGet.
    sample.intervalDuration = 1000000000;
    for (const std::string& name : names) {
        MD::InterfaceExt interface = Wired(name);
        interface.ipv4 = {address};
        sample.networkInfo.interfaces.push_back(interface);
    }
    return sample;
}

// The agent's answer to a history fetch: the refresh stamp, which RefreshTimestampGet reports
// after a taken fetch, and the samples in the order given here, which need not be sorted.
MD::NetworkInfoMonitorResultHistory MonitorReply(std::int64_t refreshed,
                                                 std::vector<MD::NetworkInfoMonitorResultData> samples) {
    return {refreshed, std::move(samples)};
}

// Times of the held samples in the history's own order, so a merge's kept, dropped and appended
// samples can be compared as one vector.
std::vector<std::int64_t> SampleTimes(const API::NetworkInfoMonitorResultHistory& history) {
    std::vector<std::int64_t> times;
    for (const auto* sample : history.IntervalGet()) times.push_back(sample->TimestampGet());
    return times;
}

// Interface names of one sample in the order it holds them, used to check that a merge keeps old
// interfaces in place and appends new ones.
std::vector<std::string> InterfaceNames(const API::NetworkInfoMonitorResultData& sample) {
    std::vector<std::string> names;
    for (const auto* interface : sample.InterfaceGet()) names.push_back(interface->NameGet());
    return names;
}

// What the scripted agent answers, per monitor id; monitors get ids from 500.
struct MonitorScript {
    // Guards the other members: the handlers lock it while they read or hand out ids, and SetTree
    // locks it while it writes a reply.
    std::mutex mutex;
    // Id of the next created monitor; the create handler increments it, so a test's first monitor
    // is 500 and its second 501.
    std::int64_t nextId = 500;
    // Scripted history answers keyed by monitor id; a later Set for the same id replaces the
    // earlier answer.
    std::map<std::int64_t, RecursiveAttribute> replies;
    // What the interval read answers; nothing in these tests changes it, so every read that
    // reaches the server gets 1000000000.
    std::int64_t interval = 1000000000;

    void Set(std::int64_t id, const MD::NetworkInfoMonitorResultHistory& reply) { SetTree(id, Pack(reply)); }
    void SetTree(std::int64_t id, RecursiveAttribute reply) {
        std::lock_guard lock(mutex);
        replies[id] = std::move(reply);
    }
    // An id with no scripted answer gets an empty history, so refreshing an unscripted monitor
    // holds no samples.
    RecursiveAttribute Reply(std::int64_t id) {
        std::lock_guard lock(mutex);
        auto found = replies.find(id);
        return found == replies.end() ? Pack(MD::NetworkInfoMonitorResultHistory{}) : found->second;
    }
};

// Registers the agent's monitor commands before any test connects; the handlers capture this and
// read the script through monitors, so a test can change answers after the endpoint exists.
class NetworkInfoMonitors : public RallyhubTest {
protected:
    NetworkInfoMonitors() {
        // Answers each create with the next id, under the script's lock, so ids stay unique and
        // ascending.
        server.on("MobileDevice.NetworkInfoMonitorCreate", [this](const RecursiveAttribute&) {
            std::lock_guard lock(monitors->mutex);
            return Pack(RemoteId(monitors->nextId++));
        });
        // Destroy and interval set are acknowledged with an empty answer; tests that need a
        // refusal replace them with server.fail.
        server.reply("MobileDevice.NetworkInfoMonitorDestroy", Pack());
        // The history reply is chosen by the first id argument, which is the monitor's remote id.
        server.on("MobileDevice.NetworkInfoMonitorHistoryGet",
                  [this](const RecursiveAttribute& arguments) { return monitors->Reply(FirstId(arguments)); });
        server.on("MobileDevice.NetworkInfoMonitorIntervalDurationGet", [this](const RecursiveAttribute&) {
            std::lock_guard lock(monitors->mutex);
            return Pack(monitors->interval);
        });
        server.reply("MobileDevice.NetworkInfoMonitorIntervalDurationSet", Pack());
    }

    // The device information of an endpoint on a new connection; commands must be registered before.
    API::DeviceInfo* Device() { return Endpoint(Connect())->DeviceInfoGet(); }

    // One script per fixture, read by all handlers registered in the constructor.
    std::shared_ptr<MonitorScript> monitors = std::make_shared<MonitorScript>();
};

}  // namespace

TEST_F(NetworkInfoMonitors, AreCreatedOnTheEndpointAndRemovedWithoutWaiting) {
    API::DeviceInfo* device = Device();
    // A new endpoint starts with no monitors.
    EXPECT_TRUE(device->NetworkInfoMonitorGet().empty());
    API::NetworkInfoMonitor* a = device->NetworkInfoMonitorAdd();
    API::NetworkInfoMonitor* b = device->NetworkInfoMonitorAdd();
    API::NetworkInfoMonitor* c = device->NetworkInfoMonitorAdd();
    // Remote ids come from the script: 500 for the first monitor, 501 for the second.
    EXPECT_EQ(a->getRemoteId(), RemoteId(500));
    EXPECT_EQ(b->getRemoteId(), RemoteId(501));
    // Each monitor owns one history object, and repeated calls return that same object.
    EXPECT_NE(a->ResultHistoryGet(), b->ResultHistoryGet());
    EXPECT_EQ(a->ResultHistoryGet(), a->ResultHistoryGet());
    const auto creates = server.argumentsOf("MobileDevice.NetworkInfoMonitorCreate");
    ASSERT_EQ(creates.size(), 3u);
    // The create request carries the endpoint's id, 100, as its first argument.
    EXPECT_EQ(FirstId(creates[0]), 100);  // the endpoint's id

    // Removing b twice leaves a and c in creation order; the second call neither throws nor
    // changes the list.
    device->NetworkInfoMonitorRemove(*b);
    device->NetworkInfoMonitorRemove(*b);
    EXPECT_EQ(device->NetworkInfoMonitorGet(), (std::vector<API::NetworkInfoMonitor*>{a, c}));
    // The destroy is not awaited by the removal, so the test polls the server until it arrives
    // before reading its arguments.
    ASSERT_TRUE(WaitForRequests(server, "MobileDevice.NetworkInfoMonitorDestroy", 1));
    EXPECT_EQ(FirstId(server.argumentsOf("MobileDevice.NetworkInfoMonitorDestroy")[0]), 501);

}

// Destroying the endpoint destroys its monitors too, the later one first: 501 before 500.
TEST_F(NetworkInfoMonitors, GoWithTheirEndpointTheNewestFirst) {
    API::Rallyhub* hub = Connect();
    API::WirelessEndpoint* endpoint = Endpoint(hub);
    endpoint->DeviceInfoGet()->NetworkInfoMonitorAdd();
    endpoint->DeviceInfoGet()->NetworkInfoMonitorAdd();
    hub->DeviceDestroy(*endpoint);
    // These destroys also go out in the background, so both are awaited.
    ASSERT_TRUE(WaitForRequests(server, "MobileDevice.NetworkInfoMonitorDestroy", 2));
    const auto destroys = server.argumentsOf("MobileDevice.NetworkInfoMonitorDestroy");
    EXPECT_EQ(FirstId(destroys[0]), 501);
    EXPECT_EQ(FirstId(destroys[1]), 500);
}

// When the agent refuses the create, Add throws API::Exception and no proxy is left in the monitor
// list.
TEST_F(NetworkInfoMonitors, AFailedCreationAddsNothing) {
    server.fail("MobileDevice.NetworkInfoMonitorCreate", {"Corvane::Communication::InvalidConfig"}, "no");
    API::DeviceInfo* device = Device();
    EXPECT_THROW(device->NetworkInfoMonitorAdd(), API::Exception);
    EXPECT_TRUE(device->NetworkInfoMonitorGet().empty());
}

// A first fetch of t1, t2, t3, then a second fetch; the newest held time may
// come again and update its sample, older ones are dropped, newer appended.
TEST_F(NetworkInfoMonitors, MergeFetchesWithoutDuplicatingTimes) {
    // what names the case in the trace, second holds the times of the second answer, held the
    // expected times afterwards, and latest the expected time of IntervalLatestGet.
    struct MergeCase {
        const char* what;
        std::vector<std::int64_t> second;
        std::vector<std::int64_t> held;
        std::int64_t latest;
    };
    // Example: after t1, t2, t3 an answer of t4, t2 drops t2 as older than the newest held t3 and
    // appends t4, giving t1 to t4; the latest then reads t3, the one before the newest, as it read
    // t2 after the first fetch.
    const MergeCase cases[] = {
        {"the running sample again and a new one", {kT3, kT4}, {kT1, kT2, kT3, kT4}, kT3},
        {"the whole buffer again", {kT1, kT2, kT3, kT4}, {kT1, kT2, kT3, kT4}, kT3},
        {"an older time than the newest is dropped", {kT2}, {kT1, kT2, kT3}, kT2},
        {"out of order within one answer", {kT4, kT2}, {kT1, kT2, kT3, kT4}, kT3},
        {"no sample", {}, {kT1, kT2, kT3}, kT2},
    };
    // Each case starts on a new connection; nextId is reset so the new monitor is 500 again and
    // reads the first answer scripted just below.
    for (const MergeCase& merge : cases) {
        SCOPED_TRACE(merge.what);
        monitors->nextId = 500;
        monitors->Set(500, MonitorReply(7, {MonitorSample(kT1), MonitorSample(kT2), MonitorSample(kT3)}));
        API::DeviceInfo* device = Device();
        API::NetworkInfoMonitor* monitor = device->NetworkInfoMonitorAdd();
        API::NetworkInfoMonitorResultHistory* history = monitor->ResultHistoryGet();
        // Before any fetch the refresh stamp is 0.
        EXPECT_EQ(history->RefreshTimestampGet(), 0);
        // The monitor's Refresh fills the same history that the second fetch below refreshes
        // directly.
        monitor->Refresh();
        ASSERT_EQ(SampleTimes(*history), (std::vector<std::int64_t>{kT1, kT2, kT3}));
        // With three samples held, the latest is the second newest, t2, not t3.
        EXPECT_EQ(history->IntervalLatestGet()->TimestampGet(), kT2);
        // Pointers to the t3 sample and its interface are kept to check below that a merge updates
        // them in place.
        API::NetworkInfoMonitorResultData* t3 = history->IntervalGetByIndex(2);
        API::NetworkInterface* eth0 = t3->InterfaceGet().at(0);

        std::vector<MD::NetworkInfoMonitorResultData> second;
        for (std::int64_t time : merge.second) second.push_back(MonitorSample(time, {"eth0"}, "10.0.0.9"));
        monitors->Set(500, MonitorReply(8, second));
        history->Refresh();
        // The stamp of the second answer is taken even when it brings no sample.
        EXPECT_EQ(history->RefreshTimestampGet(), 8);
        EXPECT_EQ(SampleTimes(*history), merge.held);
        EXPECT_EQ(history->IntervalLatestGet()->TimestampGet(), merge.latest);
        // The t3 sample keeps its identity and takes the new data only when t3 came again.
        EXPECT_EQ(history->IntervalGetByIndex(2), t3);
        // The interface object survives the merge as well as its sample.
        EXPECT_EQ(t3->InterfaceGet().at(0), eth0);
        // The t3 data changes only in the cases whose second answer repeats t3.
        const bool again = std::find(merge.second.begin(), merge.second.end(), kT3) != merge.second.end();
        EXPECT_EQ(eth0->IPv4Get().at(0), again ? "10.0.0.9" : "10.0.0.1");
        // The t1 sample is older than the newest held time, so it keeps the first fetch's address
        // even when t1 comes again.
        EXPECT_EQ(history->IntervalGetByIndex(0)->InterfaceGet().at(0)->IPv4Get().at(0), "10.0.0.1");
        // Removes the hub, so the next case starts with no endpoint or monitor left over.
        root->RallyhubRemoveAll();
    }
}

TEST_F(NetworkInfoMonitors, AMalformedAnswerChangesNothing) {
    // A WiFi interface whose link lacks its Rssi property cannot be read.
    MD::InterfaceExt broken = WiFi("wlan0", "lab", "b", {Link(1)});
    broken.links[0].intProperties.erase(MD::WifiLink::IntTypes::Rssi);
    // A valid t3 sample extended by that broken interface.
    MD::NetworkInfoMonitorResultData badInterface = MonitorSample(kT3);
    badInterface.networkInfo.interfaces.push_back(broken);
    struct BadCase {
        const char* what;
        RecursiveAttribute reply;
    };
    // The first answer nests a valid sample next to an empty list in the sample list; the second
    // puts a valid t3 sample before the broken one, so the valid data must not be applied either.
    const BadCase cases[] = {
        {"a sample too short to carry its time stamp",
         FlumenTest::List({Pack(std::int64_t{9}), FlumenTest::List({Pack(MonitorSample(kT3)), FlumenTest::List({})})})},
        {"an interface with a malformed link", Pack(MonitorReply(9, {MonitorSample(kT3, {"eth0"}, "10.0.0.9"),
                                                                      badInterface}))},
    };
    // A good first fetch, stamp 7 and samples t1 and t2, sets the state each bad answer must leave
    // untouched.
    monitors->Set(500, MonitorReply(7, {MonitorSample(kT1), MonitorSample(kT2)}));
    API::NetworkInfoMonitorResultHistory* history = Device()->NetworkInfoMonitorAdd()->ResultHistoryGet();
    history->Refresh();
    const std::vector<API::NetworkInfoMonitorResultData*> before = history->IntervalGet();
    for (const BadCase& bad : cases) {
        SCOPED_TRACE(bad.what);
        monitors->SetTree(500, bad.reply);
        // Each bad answer makes the refresh throw MalformedReply.
        EXPECT_THROW(history->Refresh(), Corvane::Communication::MalformedReply);
        // The stamp stays at 7 although both bad answers carry 9.
        EXPECT_EQ(history->RefreshTimestampGet(), 7);
        EXPECT_EQ(history->IntervalGet(), before);
        // The held t2 sample keeps its first fetch's address.
        EXPECT_EQ(before[1]->InterfaceGet().at(0)->IPv4Get().at(0), "10.0.0.1");
    }
}

TEST_F(NetworkInfoMonitors, RefreshTogetherInOneBatchAppliedAllOrNothing) {
    // While empty, the batch handler answers from the script per id; once set, every batch gets
    // this fixed answer.
    auto batch = std::make_shared<std::optional<RecursiveAttribute>>();
    server.on("MobileDevice.NetworkInfoMonitorHistoryGet/Batch", [this, batch](const RecursiveAttribute& arguments) {
        // A fixed answer is returned before the ids are read.
        if (*batch) return **batch;
        RecursiveAttribute::Children records;
        // The batch's only argument is the list of monitor ids, and the answer holds one record
        // per id in that order.
        const auto [ids] = Arguments<std::vector<RemoteId>>(arguments);
        for (const RemoteId& id : ids) records.push_back(monitors->Reply(id.asInt64()));
        return FlumenTest::List(records);
    });
    API::DeviceInfo* device = Device();
    API::NetworkInfoMonitorResultHistory* a = device->NetworkInfoMonitorAdd()->ResultHistoryGet();
    API::NetworkInfoMonitorResultHistory* b = device->NetworkInfoMonitorAdd()->ResultHistoryGet();
    monitors->Set(500, MonitorReply(5, {MonitorSample(kT1)}));
    monitors->Set(501, MonitorReply(6, {MonitorSample(kT1), MonitorSample(kT2)}));
    // Forgets the creates, so the request list below holds only what the refresh sends.
    server.clearCalls();
    // Two histories refreshed together send one batch request and no single history fetch.
    root->ResultsRefresh({b, a});
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"MobileDevice.NetworkInfoMonitorHistoryGet/Batch"}));
    const auto ids = std::get<0>(Arguments<std::vector<RemoteId>>(
        server.argumentsOf("MobileDevice.NetworkInfoMonitorHistoryGet/Batch").at(0)));
    // Ids go out in the order the histories were passed: b (501) before a (500).
    EXPECT_EQ(ids, (std::vector<RemoteId>{RemoteId(501), RemoteId(500)}));
    EXPECT_EQ(SampleTimes(*a), (std::vector<std::int64_t>{kT1}));
    EXPECT_EQ(SampleTimes(*b), (std::vector<std::int64_t>{kT1, kT2}));

    // The second record cannot be taken: the first history does not change either.
    MD::NetworkInfoMonitorResultData timeless = MonitorSample(kT4);
    // A sample without a time stamp makes the second record unreadable.
    timeless.timestamp.reset();
    *batch = FlumenTest::List({Pack(MonitorReply(9, {MonitorSample(kT3)})), Pack(MonitorReply(9, {timeless}))});
    // The first record is valid, yet a keeps its old samples, as checked after the next case.
    EXPECT_THROW(root->ResultsRefresh({a, b}), Corvane::Communication::MalformedReply);
    // One record for two histories (R6).
    *batch = FlumenTest::List({Pack(MonitorReply(9, {MonitorSample(kT3)}))});
    try {
        root->ResultsRefresh({a, b});
        // Reached only if the refresh returned normally.
        FAIL();
    } catch (const API::TechnicalError& error) {
        EXPECT_NE(std::string(error.what()).find("1 records for 2 results"), std::string::npos) << error.what();
    }
    // After both failed batches a still holds t1 with stamp 5, and b holds t1 and t2.
    EXPECT_EQ(SampleTimes(*a), (std::vector<std::int64_t>{kT1}));
    EXPECT_EQ(a->RefreshTimestampGet(), 5);
    EXPECT_EQ(SampleTimes(*b), (std::vector<std::int64_t>{kT1, kT2}));
}

TEST_F(NetworkInfoMonitors, TheIntervalIsAskedOnceAndSettingItDropsTheSamples) {
    monitors->Set(500, MonitorReply(7, {MonitorSample(kT1), MonitorSample(kT2)}));
    API::NetworkInfoMonitorResultHistory* history = Device()->NetworkInfoMonitorAdd()->ResultHistoryGet();
    history->Refresh();
    // The first read asks the agent; the second is served from the cache, so one request in all.
    EXPECT_EQ(history->SamplingIntervalDurationGet(), 1000000000);
    EXPECT_EQ(history->SamplingIntervalDurationGet(), 1000000000);
    EXPECT_EQ(server.argumentsOf("MobileDevice.NetworkInfoMonitorIntervalDurationGet").size(), 1u);

    // Setting a duration drops the samples, keeps the refresh stamp 7 and caches the new value
    // without another read.
    history->SamplingIntervalDurationSet(2000000000);
    EXPECT_EQ(history->IntervalLengthGet(), 0u);
    EXPECT_EQ(history->RefreshTimestampGet(), 7);
    EXPECT_EQ(history->SamplingIntervalDurationGet(), 2000000000);
    EXPECT_EQ(server.argumentsOf("MobileDevice.NetworkInfoMonitorIntervalDurationGet").size(), 1u);
    // The set request carries the monitor id and the new duration.
    const auto set = Arguments<RemoteId, std::int64_t>(
        server.argumentsOf("MobileDevice.NetworkInfoMonitorIntervalDurationSet").at(0));
    EXPECT_EQ(std::get<1>(set), 2000000000);

    // -1 marks an interval not known yet: the next read asks.
    history->SamplingIntervalDurationSet(-1);
    // The script still answers 1000000000, and this second read is the second request.
    EXPECT_EQ(history->SamplingIntervalDurationGet(), 1000000000);
    EXPECT_EQ(server.argumentsOf("MobileDevice.NetworkInfoMonitorIntervalDurationGet").size(), 2u);

    // A refused setting keeps the cache and the samples.
    history->Refresh();
    // From here the agent refuses every interval set.
    server.fail("MobileDevice.NetworkInfoMonitorIntervalDurationSet", {"Corvane::Communication::InvalidConfig"}, "no");
    // The refused setting throws API::Exception.
    EXPECT_THROW(history->SamplingIntervalDurationSet(0), API::Exception);
    // Both samples of the refresh before the set are still held.
    EXPECT_EQ(history->IntervalLengthGet(), 2u);
    EXPECT_EQ(history->SamplingIntervalDurationGet(), 1000000000);
}

TEST_F(NetworkInfoMonitors, LookupsAndClear) {
    API::NetworkInfoMonitorResultHistory* history = Device()->NetworkInfoMonitorAdd()->ResultHistoryGet();
    // An empty history throws OutOfRange for the latest sample, for any time and for any index.
    EXPECT_THROW(history->IntervalLatestGet(), API::PrivateExceptions::OutOfRange);
    EXPECT_THROW(history->IntervalGetByTime(kT1), API::PrivateExceptions::OutOfRange);
    EXPECT_THROW(history->IntervalGetByIndex(0), API::PrivateExceptions::OutOfRange);

    monitors->Set(500, MonitorReply(7, {MonitorSample(kT1)}));
    history->Refresh();
    // With one sample held, the latest is that sample itself.
    EXPECT_EQ(history->IntervalLatestGet()->TimestampGet(), kT1);
    monitors->Set(500, MonitorReply(8, {MonitorSample(kT1), MonitorSample(kT2), MonitorSample(kT3)}));
    history->Refresh();
    // A lookup by time finds exactly the sample of that stamp; a time between two samples throws.
    EXPECT_EQ(history->IntervalGetByTime(kT2), history->IntervalGetByIndex(1));
    EXPECT_THROW(history->IntervalGetByTime(kT2 + 1), API::PrivateExceptions::OutOfRange);
    // Valid indexes of three samples are 0 to 2.
    EXPECT_THROW(history->IntervalGetByIndex(3), API::PrivateExceptions::OutOfRange);
    EXPECT_EQ(history->IntervalGetByIndex(0)->IntervalDurationGet(), 1000000000);

    // Clear empties the samples but keeps the refresh stamp 8.
    history->Clear();
    EXPECT_EQ(history->IntervalLengthGet(), 0u);
    EXPECT_EQ(history->RefreshTimestampGet(), 8);
}

TEST_F(NetworkInfoMonitors, ASampleMergesItsInterfacesByName) {
    // One sample at t1 with two interfaces, eth0 and wlan0.
    monitors->Set(500, MonitorReply(7, {MonitorSample(kT1, {"eth0", "wlan0"})}));
    API::NetworkInfoMonitorResultHistory* history = Device()->NetworkInfoMonitorAdd()->ResultHistoryGet();
    history->Refresh();
    API::NetworkInfoMonitorResultData* sample = history->IntervalGetByIndex(0);
    const std::vector<API::NetworkInterface*> before = sample->InterfaceGet();

    // Same time again, interfaces in another order plus lo: held interfaces keep their place and
    // objects, lo is appended, giving eth0, wlan0, lo.
    monitors->Set(500, MonitorReply(8, {MonitorSample(kT1, {"wlan0", "eth0", "lo"}, "10.0.0.9")}));
    history->Refresh();
    // A repeat of the only held time updates that sample rather than adding one.
    ASSERT_EQ(history->IntervalLengthGet(), 1u);
    EXPECT_EQ(InterfaceNames(*sample), (std::vector<std::string>{"eth0", "wlan0", "lo"}));
    EXPECT_EQ(sample->InterfaceGet()[0], before[0]);
    EXPECT_EQ(sample->InterfaceGet()[1], before[1]);
    // The kept eth0 object shows the second answer's address.
    EXPECT_EQ(before[0]->IPv4Get().at(0), "10.0.0.9");

    // The sample's description holds the interface count 3 and its interval.
    const std::string description = sample->DescriptionGet();
    EXPECT_NE(description.find("Number of interfaces"), std::string::npos) << description;
    EXPECT_NE(description.find("3"), std::string::npos) << description;
    EXPECT_NE(description.find("Interval"), std::string::npos) << description;
    // The history's description shows its own attributes, not the samples.
    const std::string historyText = history->DescriptionGet();
    EXPECT_NE(historyText.find("Sampling.IntervalDuration"), std::string::npos) << historyText;
    EXPECT_EQ(historyText.find("NetworkInfoMonitorResultData"), std::string::npos) << historyText;
}
