// The stream of a wireless endpoint and its frame: what creation sends, the
// settings cached after the endpoint's answer, the payload, the results and
// their replacement, clearing, and the order in which an endpoint lets go.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "flumen/api/AbstractStream.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FrameMobile.h"
#include "flumen/api/FrameResultSnapshot.h"
#include "flumen/api/FrameTagTx.h"
#include "flumen/api/StreamMobile.h"
#include "flumen/api/StreamResultHistory.h"
#include "flumen/api/StreamResultSnapshot.h"
#include "flumen/communication/ServerErrors.h"
#include "EndpointTrafficFixture.h"

using namespace ApiRallyhubTest;

namespace {

using EndpointStreamTest = EndpointTrafficTest;

// Reads the leading id of a creation request. That id names the owner: the endpoint for a stream,
// the stream for a frame.
std::int64_t StreamArgument(const RecursiveAttribute& arguments) { return FirstId(arguments); }

}  // namespace

// Each add sends exactly one create, naming the remote id of its parent.
TEST_F(EndpointStreamTest, CreationSendsOneCommandNamingTheOwner) {
    API::WirelessEndpoint* endpoint = Ready();
    API::StreamMobile* stream = endpoint->TxStreamAdd();
    API::FrameMobile* frame = stream->FrameAdd();
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Stream.Create", "Frame.Create"}));
    EXPECT_EQ(StreamArgument(server.argumentsOf("Stream.Create").at(0)), endpoint->getRemoteId().asInt64());
    EXPECT_EQ(StreamArgument(server.argumentsOf("Frame.Create").at(0)), stream->getRemoteId().asInt64());
    // The local settings are the endpoint's own defaults and cost nothing.
    EXPECT_EQ(stream->NumberOfFramesGet(), 100);
    EXPECT_EQ(stream->InterFrameGapGet(), 10000000);
    EXPECT_EQ(stream->InitialTimeToWaitGet(), 0);
    EXPECT_EQ(stream->TypeOfServiceGet(), 0);
    // The default payload is 120 '0' characters, read locally.
    EXPECT_EQ(frame->PayloadGet(), std::string(120, '0'));
    EXPECT_EQ(frame->StreamGet(), stream);
    EXPECT_EQ(endpoint->TxStreamGet(), std::vector<API::StreamMobile*>{stream});
    // Still only the two creates: reading the defaults, the frame's stream and the endpoint's list
    // sent nothing.
    EXPECT_EQ(Requests(server).size(), 2u);
}

// Both creates are set to fail. A failed TxStreamAdd throws ConfigError and leaves the endpoint's
// list empty.
TEST_F(EndpointStreamTest, AFailedCreationAddsNothing) {
    server.fail("Stream.Create", {"DomainError", "ConfigError", "UnknownMobileDevice"}, "gone");
    server.fail("Frame.Create", {"DomainError", "ConfigError", "OnlyOneFrameAllowed"}, "one");
    API::WirelessEndpoint* endpoint = Ready();
    EXPECT_THROW(endpoint->TxStreamAdd(), API::ConfigError);
    EXPECT_TRUE(endpoint->TxStreamGet().empty());
    // Once Stream.Create answers with id 5, a stream exists, but Frame.Create still fails with
    // OnlyOneFrameAllowed.
    server.on("Stream.Create", [](const RecursiveAttribute&) { return Pack(RemoteId(5)); });
    API::StreamMobile* stream = endpoint->TxStreamAdd();
    try {
        stream->FrameAdd();
        FAIL() << "a second frame was accepted";
    } catch (const API::ConfigError& error) {
        // For that server error the message must contain a fixed sentence about one frame per
        // stream, not just the server's own text.
        EXPECT_NE(std::string(error.what()).find("Only one frame per stream is supported on a mobile device"),
                  std::string::npos)
            << error.what();
    }
    // The refused frame is not added to the stream.
    EXPECT_TRUE(stream->FrameGet().empty());
}

// Every setting the stream caches after the endpoint's answer.
TEST_F(EndpointStreamTest, CachedSettingsAskOnceAndKeepOnlyWhatTheEndpointAccepted) {
    // Each row names a setting's commands and its reader and writer as text. It also holds the
    // server's unknown and known answers, a value the server accepts with its text, and an
    // optional value refused before any request.
    struct Setting {
        const char* name;
        const char* get;  // nullptr: never asked
        const char* set;
        std::function<std::string(API::StreamMobile&)> read;
        std::function<void(API::StreamMobile&, std::int64_t)> write;
        RecursiveAttribute unknownAnswer, knownAnswer;
        std::string unknownText, knownText;
        std::int64_t accepted;
        std::string acceptedText;
        // A value that must raise InvalidConfig without a request; nullopt skips that step.
        std::optional<std::int64_t> refusedLocally;
    };
    // Trace for the source port: the server first answers 0, which reads "0" and is asked again.
    // It then answers 4000, which is cached after one more request. Writing 0 is refused locally,
    // and 70000 reads "70000" once SetLocalPort succeeds. Rows without a get command start from
    // the defaults "100" and "0".
    const std::vector<Setting> settings{
        {"source port", "Stream.GetLocalPort", "Stream.SetLocalPort",
         [](API::StreamMobile& s) { return std::to_string(s.SourcePortGet()); },
         [](API::StreamMobile& s, std::int64_t v) { s.SourcePortSet(static_cast<std::int32_t>(v)); },
         Pack(std::int32_t{0}), Pack(std::int32_t{4000}), "0", "4000", 70000, "70000", 0},
        {"destination port", "Stream.GetRemotePort", "Stream.SetRemotePort",
         [](API::StreamMobile& s) { return std::to_string(s.DestinationPortGet()); },
         [](API::StreamMobile& s, std::int64_t v) { s.DestinationPortSet(static_cast<std::int32_t>(v)); },
         Pack(std::int32_t{0}), Pack(std::int32_t{5000}), "0", "5000", 8000, "8000", -5},
        {"destination address", "Stream.GetRemoteAddress", "Stream.SetRemoteAddress",
         [](API::StreamMobile& s) { return s.DestinationAddressGet(); },
         [](API::StreamMobile& s, std::int64_t v) { s.DestinationAddressSet("10.0.0." + std::to_string(v)); },
         Pack(std::string()), Pack(std::string("10.1.1.2")), "", "10.1.1.2", 9, "10.0.0.9", std::nullopt},
        {"number of frames", nullptr, "Stream.SetNumberOfFrames",
         [](API::StreamMobile& s) { return std::to_string(s.NumberOfFramesGet()); },
         [](API::StreamMobile& s, std::int64_t v) { s.NumberOfFramesSet(v); }, {}, {}, "100", "100", 7, "7",
         std::nullopt},
        {"type of service", nullptr, "Stream.SetTypeOfService",
         [](API::StreamMobile& s) { return std::to_string(s.TypeOfServiceGet()); },
         [](API::StreamMobile& s, std::int64_t v) { s.TypeOfServiceSet(static_cast<std::int32_t>(v)); }, {}, {},
         "0", "0", -1, "-1", std::nullopt},
    };
    API::WirelessEndpoint* endpoint = Ready();
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        // A fresh stream for each setting, so no cached value carries over from another row.
        API::StreamMobile* stream = endpoint->TxStreamAdd();
        if (setting.get) {
            // Unknown: asked on every call until the answer is known, then never again.
            server.reply(setting.get, setting.unknownAnswer);
            server.clearCalls();
            EXPECT_EQ(setting.read(*stream), setting.unknownText);
            EXPECT_EQ(setting.read(*stream), setting.unknownText);
            // Two requests while the answer is 0 or empty, which these rows treat as not yet
            // known.
            EXPECT_EQ(server.argumentsOf(setting.get).size(), 2u);
            server.reply(setting.get, setting.knownAnswer);
            EXPECT_EQ(setting.read(*stream), setting.knownText);
            EXPECT_EQ(setting.read(*stream), setting.knownText);
            // Three requests: the first known answer is cached and later reads ask nothing.
            EXPECT_EQ(server.argumentsOf(setting.get).size(), 3u);
        }
        EXPECT_EQ(setting.read(*stream), setting.knownText);
        if (setting.refusedLocally) {
            server.clearCalls();
            // A local refusal throws the communication layer's InvalidConfig and sends nothing.
            EXPECT_THROW(setting.write(*stream, *setting.refusedLocally), Corvane::Communication::InvalidConfig);
            EXPECT_TRUE(Requests(server).empty());
        }
        server.fail(setting.set, {"DomainError", "ConfigError"}, "refused");
        // A set the server refuses raises ConfigError, and the read that follows still gives the
        // earlier value.
        EXPECT_THROW(setting.write(*stream, setting.accepted), API::ConfigError);
        EXPECT_EQ(setting.read(*stream), setting.knownText);
        server.reply(setting.set, Pack());
        server.clearCalls();
        setting.write(*stream, setting.accepted);
        EXPECT_EQ(setting.read(*stream), setting.acceptedText);
        // Once the set is accepted, the read returns the new value from the cache, and only the
        // set command was sent.
        EXPECT_EQ(Requests(server), std::vector<std::string>{setting.set});
    }
}

// PayloadSet drops whitespace and "0x" prefixes and lowers the letters before sending. It refuses
// text of odd length or with a character that is not a hex digit before any request.
TEST_F(EndpointStreamTest, PayloadIsHexTextKeptOnlyOnceTheEndpointTookIt) {
    struct PayloadCase {
        const char* text;
        const char* stored;  // nullptr: refused locally, nothing sent
    };
    // Traces: "01 02\t03" gives "010203"; "0x010x020x03" gives "010203"; "ABcd" gives "abcd".
    // "012" has odd length, and in "0X01" only the lowercase prefix is stripped, so the X counts
    // as a non-hex character.
    const PayloadCase cases[] = {
        {"010203", "010203"}, {"01 02\t03", "010203"}, {"0x010x020x03", "010203"}, {"0x01 0x02", "0102"},
        {"ABcd", "abcd"},     {"", ""},                 {"012", nullptr},         {"0X01", nullptr},
        {"0g1", nullptr},
    };
    API::FrameMobile* frame = Ready()->TxStreamAdd()->FrameAdd();
    for (const PayloadCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Sets "ff" each round so a refused case can be seen to leave the earlier payload.
        frame->PayloadSet("ff");
        server.clearCalls();
        if (c.stored) {
            frame->PayloadSet(c.text);
            EXPECT_EQ(frame->PayloadGet(), c.stored);
            ASSERT_EQ(server.argumentsOf("Frame.SetPayload").size(), 1u);
            // Converting the sent bytes back to hex must give the stored text, so what is kept and
            // what was sent agree.
            EXPECT_EQ(API::ToHexString(std::get<1>(Arguments<RemoteId, std::vector<std::uint8_t>>(
                          server.argumentsOf("Frame.SetPayload").at(0)))),
                      c.stored);
        } else {
            // invalid_argument and out_of_range both derive from std::logic_error, so this one
            // check covers both refusals.
            EXPECT_THROW(frame->PayloadSet(c.text), std::logic_error);
            EXPECT_EQ(frame->PayloadGet(), "ff");
            EXPECT_TRUE(Requests(server).empty());
        }
    }
    // The conversion's own errors and texts pass on unchanged.
    try {
        frame->PayloadSet("012");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Byte string length is not an even number: 012");
    }
    try {
        frame->PayloadSet("0X01");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Byte string contains non-hexadecimal characters: 0X01");
    }
    // A payload the endpoint refuses is not reported as the frame's.
    server.fail("Frame.SetPayload", {"DomainError", "ConfigError"}, "too long");
    EXPECT_THROW(frame->PayloadSet("0102"), API::ConfigError);
    // The refused payload is not stored, and "ff" stays.
    EXPECT_EQ(frame->PayloadGet(), "ff");
}

// The first FrameTagTimeGet sends one EnableTag carrying the frame's id, type 0 and false, so the
// time tag starts switched off. The second call returns the same object without a request.
TEST_F(EndpointStreamTest, TheTimeTagIsMadeOnceAndSwitchedOff) {
    API::FrameMobile* frame = Ready()->TxStreamAdd()->FrameAdd();
    server.clearCalls();
    API::FrameTagTx* tag = frame->FrameTagTimeGet();
    EXPECT_EQ(frame->FrameTagTimeGet(), tag);
    ASSERT_EQ(server.argumentsOf("Frame.EnableTag").size(), 1u);
    const auto [id, type, enable] = Arguments<RemoteId, std::int32_t, bool>(server.argumentsOf("Frame.EnableTag")[0]);
    EXPECT_EQ(id, frame->getRemoteId());
    EXPECT_EQ(type, 0);
    EXPECT_FALSE(enable);
    EXPECT_FALSE(tag->IsEnabled());
}

// Stream and frame snapshots and histories are made on first request and then reused. Each
// snapshot fetches once when it is made.
TEST_F(EndpointStreamTest, ResultsAreMadeOnceAndAStreamRefreshReplacesTheSnapshot) {
    API::StreamMobile* stream = Ready()->TxStreamAdd();
    API::FrameMobile* frame = stream->FrameAdd();
    server.clearCalls();
    API::StreamResultSnapshot* snapshot = stream->ResultGet();
    EXPECT_EQ(stream->ResultGet(), snapshot);
    API::StreamResultHistory* history = stream->ResultHistoryGet();
    EXPECT_EQ(stream->ResultHistoryGet(), history);
    EXPECT_EQ(frame->ResultGet(), frame->ResultGet());
    EXPECT_EQ(frame->ResultHistoryGet(), frame->ResultHistoryGet());
    EXPECT_EQ(server.argumentsOf("Stream.GetCounters").size(), 1u);
    EXPECT_EQ(server.argumentsOf("Frame.GetCumulativeSnapshot").size(), 1u);
    EXPECT_EQ(snapshot->PacketCountGet(), 1);

    // The new snapshot fetches when it is made and again as the stream's child.
    server.clearCalls();
    stream->Refresh();
    EXPECT_EQ(server.argumentsOf("Stream.GetCounters").size(), 2u);
    API::StreamResultSnapshot* replaced = stream->ResultGet();
    // A refresh swaps in a new snapshot, while the history object stays the same.
    EXPECT_NE(replaced, snapshot);
    EXPECT_EQ(replaced->PacketCountGet(), 3);
    EXPECT_EQ(stream->ResultHistoryGet(), history);

    // A refresh whose fetch fails keeps the snapshot there was.
    server.fail("Stream.GetCounters", {"TechnicalError"}, "busy");
    EXPECT_THROW(stream->Refresh(), API::TechnicalError);
    EXPECT_EQ(stream->ResultGet(), replaced);
}

// Nothing stands in for an interval duration that the endpoint left out: the
// snapshots ask no history for it, and reading it raises.
TEST_F(EndpointStreamTest, ASnapshotWithoutIntervalDurationLacksIt) {
    API::StreamMobile* stream = Ready()->TxStreamAdd();
    API::FrameMobile* frame = stream->FrameAdd();
    server.reply("Stream.GetCounters", TransmitRecord<Corvane::Communication::Stream::StreamResult>(2, false));
    server.reply("Frame.GetCumulativeSnapshot", TransmitRecord<Corvane::Communication::Frame::Result>(2, false));
    server.clearCalls();
    API::StreamResultSnapshot* streamSnapshot = stream->ResultGet();
    API::FrameResultSnapshot* frameSnapshot = frame->ResultGet();
    streamSnapshot->Refresh();
    frameSnapshot->Refresh();
    // Each snapshot fetches once when made and once on Refresh, and no history request is sent to
    // fill in the duration.
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Stream.GetCounters", "Frame.GetCumulativeSnapshot",
                                                          "Stream.GetCounters", "Frame.GetCumulativeSnapshot"}));
    EXPECT_EQ(streamSnapshot->PacketCountGet(), 2);
    EXPECT_EQ(frameSnapshot->PacketCountGet(), 2);
    EXPECT_THROW(streamSnapshot->IntervalDurationGet(), API::DomainError);
    EXPECT_THROW(frameSnapshot->IntervalDurationGet(), API::DomainError);
}

// With no snapshot yet, each clear sends a single request.
TEST_F(EndpointStreamTest, ClearingAsksTheEndpointFirstAndEmptiesOnlyWhatExists) {
    API::StreamMobile* stream = Ready()->TxStreamAdd();
    API::FrameMobile* frame = stream->FrameAdd();
    server.clearCalls();
    stream->ResultClear();
    frame->ResultClear();
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Stream.ClearCounters", "Frame.ClearCounters"}));

    API::StreamResultSnapshot* streamSnapshot = stream->ResultGet();
    API::FrameResultSnapshot* frameSnapshot = frame->ResultGet();
    server.fail("Stream.ClearCounters", {"TechnicalError"}, "busy");
    server.fail("Frame.ClearCounters", {"TechnicalError"}, "busy");
    EXPECT_THROW(stream->ResultClear(), API::TechnicalError);
    EXPECT_THROW(frame->ResultClear(), API::TechnicalError);
    // A failed clear leaves the existing snapshots their counts, because the server is asked
    // before anything local is emptied.
    EXPECT_EQ(streamSnapshot->PacketCountGet(), 1);
    EXPECT_EQ(frameSnapshot->PacketCountGet(), 7);

    server.reply("Stream.ClearCounters", Pack());
    server.reply("Frame.ClearCounters", Pack());
    stream->ResultClear();
    frame->ResultClear();
    // After a successful clear the snapshots hold no data, and reading them raises DomainError.
    EXPECT_THROW(streamSnapshot->PacketCountGet(), API::DomainError);
    EXPECT_THROW(frameSnapshot->PacketCountGet(), API::DomainError);
}

// FrameDestroy on a stream that does not own the frame does nothing and sends nothing.
TEST_F(EndpointStreamTest, AFrameOfAnotherStreamIsIgnored) {
    API::WirelessEndpoint* endpoint = Ready();
    API::StreamMobile* first = endpoint->TxStreamAdd();
    API::StreamMobile* second = endpoint->TxStreamAdd();
    API::FrameMobile* frame = first->FrameAdd();
    server.clearCalls();
    second->FrameDestroy(*frame);
    EXPECT_TRUE(Requests(server).empty());
    EXPECT_EQ(first->FrameGet(), std::vector<API::FrameMobile*>{frame});
    first->FrameDestroy(*frame);
    EXPECT_TRUE(first->FrameGet().empty());
    // The owner removes the frame from its list at once, and the Destroy request may arrive later.
    EXPECT_TRUE(WaitForRequests(server, "Frame.Destroy", 1));
}

// Teardown takes the newest stream first, destroying each stream's frame before the stream itself,
// and the endpoint last.
TEST_F(EndpointStreamTest, AnEndpointLetsGoOfItsStreamsNewestFirstEachAfterItsFrame) {
    API::Rallyhub* hub = Connect();
    API::WirelessEndpoint* endpoint = Endpoint(hub);
    API::StreamMobile* first = endpoint->TxStreamAdd();
    first->FrameAdd();
    API::StreamMobile* second = endpoint->TxStreamAdd();
    second->FrameAdd();
    // A snapshot now exists for the second stream, yet the expected order contains no request for
    // it.
    second->ResultGet();
    const std::int64_t firstId = first->getRemoteId().asInt64();
    const std::int64_t secondId = second->getRemoteId().asInt64();
    const std::int64_t endpointId = endpoint->getRemoteId().asInt64();
    server.clearCalls();
    hub->DeviceDestroy(*endpoint);
    ASSERT_TRUE(WaitForRequests(server, "MobileDevice.Destroy", 1));
    std::vector<std::string> order;
    for (const auto& call : server.calls()) {
        if (call.name == "RPC.Server.GetCommands") continue;
        order.push_back(call.name + " " + std::to_string(FirstId(call.arguments)));
    }
    // The test expects each frame's id to be its stream's id plus one.
    const std::string firstFrame = std::to_string(firstId + 1), secondFrame = std::to_string(secondId + 1);
    EXPECT_EQ(order, (std::vector<std::string>{
                         "Frame.Destroy " + secondFrame, "Stream.Destroy " + std::to_string(secondId),
                         "Frame.Destroy " + firstFrame, "Stream.Destroy " + std::to_string(firstId),
                         "MobileDevice.Destroy " + std::to_string(endpointId)}));
}
