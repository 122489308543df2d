// An endpoint on the scripted Rallyhub that also serves the commands of the
// endpoint's traffic objects: streams, frames, basic triggers and latency
// receivers, with ids from 1000 upwards, answering counters and histories
// with empty records. Tests replace single
// answers with `server.on`, `server.reply` or `server.fail`.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flumen/api/ExceptionTree.h"
#include "flumen/communication/FrameTypes.h"
#include "flumen/communication/LatencyBasicTypes.h"
#include "flumen/communication/LatencyTrackerTypes.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/communication/StreamTypes.h"
#include "flumen/communication/TriggerTypes.h"
#include "RallyhubFixture.h"

namespace ApiRallyhubTest {

// The counters of a transmit result, with the interval duration unless told
// otherwise.
template <class Record>
RecursiveAttribute TransmitRecord(std::int64_t packets, bool withIntervalDuration = true) {
    using Map = typename Record::CounterMap;
    using Id = typename Map::key_type;
    // Counters are filled from `packets`, with 100 bytes per packet and a fixed timestamp of 5;
    // for example, `packets` 3 gives PacketCount 3 and ByteCount 300.
    Map counters;
    counters[Id::PacketCount] = packets;
    counters[Id::ByteCount] = packets * 100;
    counters[Id::Timestamp] = 5;
    // Passing false leaves IntervalDuration out of the map, so a test can build a record without
    // that counter.
    if (withIntervalDuration) counters[Id::IntervalDuration] = 1000000000;
    // The record's first argument is 5, the same value as the Timestamp counter, and the packed
    // result is what the scripted server sends back.
    return Pack(Record(5, counters));
}


// One cached setting of an endpoint receiver R (a trigger or a latency
// receiver), driven through type-erased calls.
template <class R>
struct ReceiverSetting {
    // Label for SCOPED_TRACE, appended to the command prefix so a failing row names its setting.
    const char* name;
    const char* suffix;  // after "Get"/"Set"
    // Every reader returns text, so the address, the ports and the duration compare the same way
    // against `knownText` and `acceptedText`.
    std::function<std::string(R&)> read;
    // The address row turns the number into the last octet of 10.0.0.x, and the port rows narrow
    // it to int32.
    std::function<void(R&, std::int64_t)> write;
    RecursiveAttribute unknownAnswer;  // the endpoint's "none": refused on receipt, or asked again
    // True when reading `unknownAnswer` must throw InvalidConfig; false when it must read as empty
    // text.
    bool unknownRefused;
    // Answer that one read must cache, with `knownText` being what the reader returns for it.
    RecursiveAttribute knownAnswer;
    std::string knownText;
    // Value written once the setter is accepted, with `acceptedText` being what later reads return
    // without asking.
    std::int64_t accepted;
    std::string acceptedText;
    std::int64_t refusedLocally;  // 0: no local check
};

// Builds a fresh table on each call, with one row each for the address, the source port, the
// destination port and the duration. The source port row accepts 65536 and refuses -1 locally,
// while the destination port row accepts 1 and has no local value.
template <class R>
std::vector<ReceiverSetting<R>> ReceiverSettings() {
    return {
        {"address", "FilterSourceAddress", [](R& r) { return r.FilterSourceAddressGet(); },
         [](R& r, std::int64_t v) { r.FilterSourceAddressSet("10.0.0." + std::to_string(v)); }, Pack(std::string()),
         false, Pack(std::string("10.1.1.2")), "10.1.1.2", 7, "10.0.0.7", 0},
        {"source port", "FilterSourceUdpPort", [](R& r) { return std::to_string(r.FilterUdpSourcePortGet()); },
         [](R& r, std::int64_t v) { r.FilterUdpSourcePortSet(static_cast<std::int32_t>(v)); }, Pack(std::int32_t{0}),
         true, Pack(std::int32_t{4096}), "4096", 65536, "65536", -1},
        {"destination port", "FilterDestinationUdpPort",
         [](R& r) { return std::to_string(r.FilterUdpDestinationPortGet()); },
         [](R& r, std::int64_t v) { r.FilterUdpDestinationPortSet(static_cast<std::int32_t>(v)); },
         Pack(std::int32_t{-3}), true, Pack(std::int32_t{5000}), "5000", 1, "1", 0},
        {"duration", "Duration", [](R& r) { return std::to_string(r.DurationGet()); },
         [](R& r, std::int64_t v) { r.DurationSet(v); }, Pack(std::int64_t{0}), true, Pack(std::int64_t{10000000000}),
         "10000000000", 1, "1", -1},
    };
}

// The constructor scripts every answer before any test connects. The id and fetch counters are
// shared pointers captured by the handler lambdas, so each call sees and advances the same count.
class EndpointTrafficTest : public RallyhubTest {
protected:
    // Every command of the endpoint's traffic objects, before connecting.
    EndpointTrafficTest() {
        // Every create command draws from the one `nextId` counter, so ids run 1000, 1001 and on
        // across streams, frames, triggers and latency receivers in creation order.
        for (const char* create :
             {"Stream.Create", "Frame.Create", "Trigger.CreateBasic", "Latency.Basic.Create", "Latency.Tracker.Create"})
            server.on(create, [ids = nextId](const RecursiveAttribute&) { return Pack(RemoteId((*ids)++)); });
        // Destroys, setters and clears of streams and frames all answer with an empty pack, so
        // every such command is accepted.
        for (const char* done :
             {"Stream.Destroy", "Stream.SetNumberOfFrames", "Stream.SetInterFrameGap", "Stream.SetInitialTimeToWait",
              "Stream.SetLocalPort", "Stream.SetRemoteAddress", "Stream.SetRemotePort", "Stream.SetTypeOfService",
              "Stream.ClearCounters", "Frame.Destroy", "Frame.SetPayload", "Frame.ClearCounters", "Frame.EnableTag"})
            server.reply(done, Pack());
        ServeStreams();
        ServeReceiver("Trigger.");
        // Trigger counters report 3 packets, which makes 300 bytes; the trigger's history is
        // empty.
        server.reply("Trigger.GetCounters", TransmitRecord<Corvane::Communication::Trigger::Result>(3));
        server.reply("Trigger.GetHistoryCounters", Pack(Corvane::Communication::Trigger::History()));
        server.reply("Trigger.GetIntervalDuration", Pack(std::int64_t{1000000000}));
        server.reply("Trigger.GetIntervalBufferLength", Pack(std::int64_t{10}));
        // The two latency receivers get the same filter, duration, destroy and clear commands as
        // the trigger, under their own prefixes.
        ServeReceiver("Latency.Basic.");
        ServeReceiver("Latency.Tracker.");
        server.reply("Latency.Tracker.Reset", Pack());
        // The range is answered as a two-element vector.
        server.reply("Latency.Tracker.GetRange", Pack(std::vector<std::int64_t>{0, 1000000000}));
        server.reply("Latency.Tracker.SetRange", Pack());
        server.reply("Latency.Tracker.GetBucketWidth", Pack(std::int64_t{1000000}));
        server.reply("Latency.Tracker.GetBucketCount", Pack(std::int32_t{1000}));
        server.reply("Latency.Basic.GetCounters", TransmitRecord<Corvane::Communication::Latency::Basic::Result>(4));
        server.reply("Latency.Basic.GetHistoryCounters", Pack(Corvane::Communication::Latency::Basic::History()));
        // Each tracker counters fetch counts one packet more: the first fetch gives 1 and the
        // second gives 2. The result carries {1, 2} as its third argument.
        server.on("Latency.Tracker.GetCounters", [fetches = trackerFetches](const RecursiveAttribute&) {
            namespace LT = Corvane::Communication::Latency::Tracker;
            LT::CounterMap counters;
            counters[LT::CounterId::PacketCount] = ++*fetches;
            counters[LT::CounterId::IntervalDuration] = 1000000000;
            return Pack(LT::Result(5, counters, {1, 2}));
        });
        server.reply("Latency.Tracker.GetHistoryCounters",
                     Pack(Corvane::Communication::Latency::Tracker::ResultHistory()));
        // The trigger's interval answers are set above; this loop gives both latency receivers the
        // same values.
        for (const char* prefix : {"Latency.Basic.", "Latency.Tracker."}) {
            server.reply(std::string(prefix) + "GetIntervalDuration", Pack(std::int64_t{1000000000}));
            server.reply(std::string(prefix) + "GetIntervalBufferLength", Pack(std::int64_t{10}));
        }
    }

    // The destroy, clear, filter and duration commands of an endpoint's
    // receiver; every getter answers a value that passes the range checks.
    void ServeReceiver(const std::string& prefix) {
        // Setters, destroy and clear are accepted with an empty pack. The getter answers equal the
        // `knownAnswer` values of ReceiverSettings, which is why CheckReceiverSettings first
        // replaces a getter with `unknownAnswer`.
        for (const char* done : {"Destroy", "ClearCounters", "SetFilterSourceAddress", "SetFilterSourceUdpPort",
                                 "SetFilterDestinationUdpPort", "SetDuration"})
            server.reply(prefix + done, Pack());
        server.reply(prefix + "GetFilterSourceAddress", Pack(std::string("10.1.1.2")));
        server.reply(prefix + "GetFilterSourceUdpPort", Pack(std::int32_t{4096}));
        server.reply(prefix + "GetFilterDestinationUdpPort", Pack(std::int32_t{5000}));
        server.reply(prefix + "GetDuration", Pack(std::int64_t{10000000000}));
    }

    void ServeStreams() {
        // Stream ports answer 0 and the remote address answers empty text.
        server.reply("Stream.GetLocalPort", Pack(std::int32_t{0}));
        server.reply("Stream.GetRemotePort", Pack(std::int32_t{0}));
        server.reply("Stream.GetRemoteAddress", Pack(std::string()));
        // The first fetch gives 1 packet and 100 bytes, and the second gives 2 packets and 200
        // bytes.
        server.on("Stream.GetCounters", [fetches = streamFetches](const RecursiveAttribute&) {
            return TransmitRecord<Corvane::Communication::Stream::StreamResult>(++*fetches);
        });
        server.reply("Stream.GetHistoryCounters", Pack(Corvane::Communication::Stream::History()));
        // A frame snapshot always reports 7 packets.
        server.reply("Frame.GetCumulativeSnapshot", TransmitRecord<Corvane::Communication::Frame::Result>(7));
        server.reply("Frame.GetHistoryCounters", Pack(Corvane::Communication::Frame::History()));
    }

        // Every cached setting of a receiver made by `add`, whose commands begin
    // with `prefix`: asked while unknown (an answer below 1 refused on
    // receipt), a value below 1 refused before sending, a refused setter
    // keeping the old value.
    template <class R, class Add>
    void CheckReceiverSettings(const std::string& prefix, Add add) {
        using Corvane::Communication::InvalidConfig;
        // Each row gets a new receiver from `add`, so a value cached by an earlier row cannot
        // satisfy a later one.
        for (const ReceiverSetting<R>& setting : ReceiverSettings<R>()) {
            SCOPED_TRACE(prefix + setting.name);
            const std::string get = prefix + "Get" + setting.suffix;
            const std::string set = prefix + "Set" + setting.suffix;
            R* receiver = add();
            // The unknown answer replaces the fixture's known one, and clearing the calls makes
            // the counts below start from zero.
            server.reply(get, setting.unknownAnswer);
            server.clearCalls();
            // Both reads must reach the server, because an unknown answer is not cached; the count
            // of 2 below checks this.
            for (int call = 0; call < 2; ++call) {
                if (setting.unknownRefused)
                    EXPECT_THROW(setting.read(*receiver), InvalidConfig);
                else
                    EXPECT_EQ(setting.read(*receiver), "");
            }
            EXPECT_EQ(server.argumentsOf(get).size(), 2u);
            // With the known answer in place, the first read asks and the second is served from
            // cache, bringing the count since the clear to 3.
            server.reply(get, setting.knownAnswer);
            EXPECT_EQ(setting.read(*receiver), setting.knownText);
            EXPECT_EQ(setting.read(*receiver), setting.knownText);
            EXPECT_EQ(server.argumentsOf(get).size(), 3u);

            server.clearCalls();
            // A row is refused locally when `refusedLocally` is nonzero or `unknownRefused` holds.
            // For example, the destination port row writes 0 here and expects a throw, while the
            // address row skips this step. Either way, nothing may be sent.
            if (setting.refusedLocally != 0 || setting.unknownRefused) {
                EXPECT_THROW(setting.write(*receiver, setting.refusedLocally), InvalidConfig);
                EXPECT_TRUE(Requests(server).empty());
            }
            // A server refusal with DomainError and ConfigError surfaces as API::ConfigError, and
            // the read that follows must still give the known text.
            server.fail(set, {"DomainError", "ConfigError"}, "refused");
            EXPECT_THROW(setting.write(*receiver, setting.accepted), API::ConfigError);
            EXPECT_EQ(setting.read(*receiver), setting.knownText);
            // Restoring the empty answer lets the write succeed. The written value then becomes
            // the cache, so neither read since the clear asks the getter.
            server.reply(set, Pack());
            setting.write(*receiver, setting.accepted);
            EXPECT_EQ(setting.read(*receiver), setting.acceptedText);
            EXPECT_EQ(server.argumentsOf(get).size(), 0u);
        }
    }

    API::WirelessEndpoint* Ready() {
        // Each call makes a new connection and returns that hub's endpoint.
        API::WirelessEndpoint* endpoint = Endpoint(Connect());
        return endpoint;
    }

    // Shared with the create handlers; ids start at 1000.
    std::shared_ptr<std::atomic<std::int64_t>> nextId = std::make_shared<std::atomic<std::int64_t>>(1000);
    // Each stream snapshot fetched counts one packet more than the one before.
    std::shared_ptr<std::atomic<std::int64_t>> streamFetches = std::make_shared<std::atomic<std::int64_t>>(0);
    // The same for the distribution's snapshots.
    std::shared_ptr<std::atomic<std::int64_t>> trackerFetches = std::make_shared<std::atomic<std::int64_t>>(0);
};

}  // namespace ApiRallyhubTest
