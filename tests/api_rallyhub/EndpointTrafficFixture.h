// An endpoint on the scripted Rallyhub that also serves the commands of the
// endpoint's traffic objects: streams and frames, with ids from 1000 upwards,
// answering counters and histories with empty records. Tests replace single
// answers with `server.on`, `server.reply` or `server.fail`.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Corvane/Communication/StreamTypes.h"
#include "Corvane/Communication/FrameTypes.h"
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
        for (const char* create : {"Stream.Create", "Frame.Create"})
            server.on(create, [ids = nextId](const RecursiveAttribute&) { return Pack(RemoteId((*ids)++)); });
        for (const char* done :
             {"Stream.Destroy", "Stream.SetNumberOfFrames", "Stream.SetInterFrameGap", "Stream.SetInitialTimeToWait",
              "Stream.SetLocalPort", "Stream.SetRemoteAddress", "Stream.SetRemotePort", "Stream.SetTypeOfService",
              "Stream.ClearCounters", "Frame.Destroy", "Frame.SetPayload", "Frame.ClearCounters", "Frame.EnableTag"})
            server.reply(done, Pack());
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
