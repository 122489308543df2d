// An endpoint on the scripted Rallyhub that also serves the commands of the
// endpoint's traffic objects: streams, frames and basic triggers, with ids
// from 1000 upwards, answering counters and histories with empty records. Tests replace single
// answers with `server.on`, `server.reply` or `server.fail`.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Corvane/Communication/StreamTypes.h"
#include "Corvane/Communication/FrameTypes.h"
#include "Corvane/Communication/TriggerTypes.h"
#include "RallyhubFixture.h"

namespace ApiRallyhubTest {

// The counters of a transmit result, with the interval duration so that no
// history is asked for it.
template <class Record>
RecursiveAttribute TransmitRecord(std::int64_t packets) {
    using Map = typename Record::CounterMap;
    using Id = typename Map::key_type;
    Map counters;
    counters[Id::PacketCount] = packets;
    counters[Id::ByteCount] = packets * 100;
    counters[Id::Timestamp] = 5;
    counters[Id::IntervalDuration] = 1000000000;
    return Pack(Record(5, counters));
}

class EndpointTrafficTest : public RallyhubTest {
protected:
    // Every command of the endpoint's traffic objects, before connecting.
    EndpointTrafficTest() {
        for (const char* create : {"Stream.Create", "Frame.Create", "Trigger.CreateBasic"})
            server.on(create, [ids = nextId](const RecursiveAttribute&) { return Pack(RemoteId((*ids)++)); });
        for (const char* done :
             {"Stream.Destroy", "Stream.SetNumberOfFrames", "Stream.SetInterFrameGap", "Stream.SetInitialTimeToWait",
              "Stream.SetLocalPort", "Stream.SetRemoteAddress", "Stream.SetRemotePort", "Stream.SetTypeOfService",
              "Stream.ClearCounters", "Frame.Destroy", "Frame.SetPayload", "Frame.ClearCounters", "Frame.EnableTag"})
            server.reply(done, Pack());
        ServeStreams();
        ServeReceiver("Trigger.");
        server.reply("Trigger.GetCounters", TransmitRecord<Corvane::Communication::Trigger::Result>(3));
        server.reply("Trigger.GetHistoryCounters", Pack(Corvane::Communication::Trigger::History()));
        server.reply("Trigger.GetIntervalDuration", Pack(std::int64_t{1000000000}));
        server.reply("Trigger.GetIntervalBufferLength", Pack(std::int64_t{10}));
    }

    // The destroy, clear, filter and duration commands of an endpoint's
    // receiver; every getter answers a value that passes the range checks.
    void ServeReceiver(const std::string& prefix) {
        for (const char* done : {"Destroy", "ClearCounters", "SetFilterSourceAddress", "SetFilterSourceUdpPort",
                                 "SetFilterDestinationUdpPort", "SetDuration"})
            server.reply(prefix + done, Pack());
        server.reply(prefix + "GetFilterSourceAddress", Pack(std::string("10.1.1.2")));
        server.reply(prefix + "GetFilterSourceUdpPort", Pack(std::int32_t{4096}));
        server.reply(prefix + "GetFilterDestinationUdpPort", Pack(std::int32_t{5000}));
        server.reply(prefix + "GetDuration", Pack(std::int64_t{10000000000}));
    }

    void ServeStreams() {
        server.reply("Stream.GetLocalPort", Pack(std::int32_t{0}));
        server.reply("Stream.GetRemotePort", Pack(std::int32_t{0}));
        server.reply("Stream.GetRemoteAddress", Pack(std::string()));
        server.on("Stream.GetCounters", [fetches = streamFetches](const RecursiveAttribute&) {
            return TransmitRecord<Corvane::Communication::Stream::StreamResult>(++*fetches);
        });
        server.reply("Stream.GetHistoryCounters", Pack(Corvane::Communication::Stream::History()));
        server.reply("Frame.GetCumulativeSnapshot", TransmitRecord<Corvane::Communication::Frame::Result>(7));
        server.reply("Frame.GetHistoryCounters", Pack(Corvane::Communication::Frame::History()));
    }

    API::WirelessEndpoint* Ready() {
        API::WirelessEndpoint* endpoint = Endpoint(Connect());
        return endpoint;
    }

    std::shared_ptr<std::atomic<std::int64_t>> nextId = std::make_shared<std::atomic<std::int64_t>>(1000);
    // Each stream snapshot fetched counts one packet more than the one before.
    std::shared_ptr<std::atomic<std::int64_t>> streamFetches = std::make_shared<std::atomic<std::int64_t>>(0);
};

}  // namespace ApiRallyhubTest
