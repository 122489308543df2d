// A stream on a port and its frames: settings as sent and cached, frame
// contents, the automatic flags at creation, teardown order, and objects of
// another stream or port.
#include <gtest/gtest.h>

#include <functional>

#include "flumen/api/ExceptionTree.h"
#include "StreamFixture.h"

using namespace StreamTest;

namespace {

// The flag reads are offered and answer the fixture's `flags`.
class Streams : public StreamServer {};

TEST_F(Streams, ANewStreamHoldsTheDefaultsAndSendsOnlyItsCreation) {
    API::Stream& stream = NewStream();
    // Defaults are not sent; creation is the last request.
    EXPECT_EQ(Requests(server).back(), "Stream.Create");
    EXPECT_EQ(FirstId(server.argumentsOf("Stream.Create").at(0)), 1000);  // the port's id
    // Defaults: 100 frames, a gap of 10000000 and no initial wait.
    EXPECT_EQ(stream.NumberOfFramesGet(), 100);
    EXPECT_EQ(stream.InterFrameGapGet(), 10000000);
    EXPECT_EQ(stream.InitialTimeToWaitGet(), 0);
    EXPECT_EQ(stream.getRemoteId(), RemoteId(2000));
    EXPECT_EQ(stream.PortGet(), port);
    // The description names the gap "InterPacketGap", although the getter says InterFrameGap.
    const std::string description = stream.DescriptionGet();
    for (const char* attribute : {"NumberOfFrames: 100", "InterPacketGap", "InitialTimeToWait"})
        EXPECT_NE(description.find(attribute), std::string::npos) << attribute;
}

// One stream setting: its command name and its setter and getter wrapped as `std::function`.
struct Setter {
    const char* command;
    std::function<void(API::Stream&, std::int64_t)> set;
    std::function<std::int64_t(const API::Stream&)> get;
};

TEST_F(Streams, SettersSendTheValueUncheckedAndCacheOnlyWhatTheServerTook) {
    const std::vector<Setter> setters = {
        {"Stream.SetNumberOfFrames", &API::Stream::NumberOfFramesSet, &API::Stream::NumberOfFramesGet},
        {"Stream.SetInterFrameGap", &API::Stream::InterFrameGapSet, &API::Stream::InterFrameGapGet},
        {"Stream.SetInitialTimeToWait", &API::Stream::InitialTimeToWaitSet, &API::Stream::InitialTimeToWaitGet},
    };
    API::Stream& stream = NewStream();
    for (const Setter& setter : setters) {
        SCOPED_TRACE(setter.command);
        // 0, -5 and 2^40 go out unchanged with no range check, after the stream id 2000, and each
        // is cached.
        for (std::int64_t value : {std::int64_t{0}, std::int64_t{-5}, std::int64_t{1} << 40}) {
            server.clearCalls();
            setter.set(stream, value);
            const auto sent = server.argumentsOf(setter.command);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(FirstId(sent[0]), 2000);
            EXPECT_EQ(SecondArgument<std::int64_t>(sent[0]), value);
            EXPECT_EQ(setter.get(stream), value);
        }
        // The refused 7 is not cached; the getter still gives 2^40, the last value accepted in the
        // loop.
        server.fail(setter.command, {"DomainError", "ConfigError", "InvalidConfig"}, "refused");
        EXPECT_THROW(setter.set(stream, 7), API::ConfigError);
        EXPECT_EQ(setter.get(stream), std::int64_t{1} << 40);
        // Puts back the empty answer so the command succeeds again.
        server.reply(setter.command, Pack());
    }
}

// A text for `BytesSet`, with either the lowercase hex expected on the wire or the expected error
// info.
struct BytesCase {
    std::string text;
    std::string sent;   // hex of what goes out, when it is valid
    std::string error;  // the error's information otherwise
};

TEST_F(Streams, BytesSetSendsTheTextsBytesOrRefusesTheTextAndSendsNothing) {
    const std::string odd = "Byte string length is not an even number: ";
    const std::string nonHex = "Byte string contains non-hexadecimal characters: ";
    // Traced rules: spaces, tabs and lowercase "0x" prefixes are dropped, so " \t " and "0x" send
    // nothing; a newline and "0X" are kept as characters. An odd length is reported before non-hex
    // characters, so "zzz" fails as odd and "zz" as non-hex. The info repeats the original text,
    // and 20000 characters pass unchanged.
    const std::vector<BytesCase> cases = {
        {"0x01 0x02\t0x03", "010203", ""},
        {"AbCd", "abcd", ""},
        {"", "", ""},
        {" \t ", "", ""},
        {"0x", "", ""},
        {"0X01", "", nonHex + "0X01"},
        {"01\n02", "", odd + "01\n02"},
        {"01\n2", "", nonHex + "01\n2"},
        {"abc", "", odd + "abc"},
        {"zz", "", nonHex + "zz"},
        {"zzz", "", odd + "zzz"},
        {std::string(20000, 'a'), std::string(20000, 'a'), ""},
    };
    API::Frame& frame = *NewStream().FrameAdd();
    // A new frame holds 120 zero hex digits, 60 bytes.
    EXPECT_EQ(frame.BytesGet(), std::string(120, '0'));
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        // Starts each case from "5a" so that a refused text can be seen to leave the bytes as they
        // were.
        frame.BytesSet("5a");
        server.clearCalls();
        if (c.error.empty()) {
            frame.BytesSet(c.text);
            const auto sent = server.argumentsOf("Frame.SetBytes");
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(API::ToHexString(SecondArgument<std::vector<std::uint8_t>>(sent[0])), c.sent);
            EXPECT_EQ(frame.BytesGet(), c.sent);
        } else {
            try {
                frame.BytesSet(c.text);
                ADD_FAILURE() << "no error";
            } catch (const API::ConfigError& e) {
                EXPECT_EQ(e.getInfo(), c.error);
            }
            // A refused text is never sent.
            EXPECT_TRUE(server.argumentsOf("Frame.SetBytes").empty());
            EXPECT_EQ(frame.BytesGet(), "5a");
        }
    }
}

TEST_F(Streams, BytesTheServerRefusedAreNotKept) {
    API::Frame& frame = *NewStream().FrameAdd();
    frame.BytesSet("0102");
    // The server's refusal of 2000 bytes leaves the cache at the last accepted "0102".
    server.fail("Frame.SetBytes", {"DomainError", "ConfigError", "FrameSizeExceedsMDL"}, "too long");
    EXPECT_THROW(frame.BytesSet(std::string(4000, 'f')), API::ConfigError);
    EXPECT_EQ(frame.BytesGet(), "0102");
}

TEST_F(Streams, FlagSettersSendAndCacheBothNamesAlike) {
    API::Frame& frame = *NewStream().FrameAdd();
    using Set = void (API::Frame::*)(bool);
    using Get = bool (API::Frame::*)() const;
    // Each flag has two setter names and two getter names over one cached value; each setter call
    // sends one command.
    const std::vector<std::tuple<const char*, Set, Set, Get, Get>> flags = {
        {"Frame.SetL3AutoChecksumEnabled", &API::Frame::L3AutoChecksumEnable, &API::Frame::SetL3AutoChecksum,
         &API::Frame::L3AutoChecksumGet, &API::Frame::IsL3AutoChecksumEnabled},
        {"Frame.SetL3AutoLengthEnabled", &API::Frame::L3AutoLengthEnable, &API::Frame::SetL3AutoLength,
         &API::Frame::L3AutoLengthGet, &API::Frame::IsL3AutoLengthEnabled},
        {"Frame.SetL4AutoChecksumEnabled", &API::Frame::L4AutoChecksumEnable, &API::Frame::SetL4AutoChecksum,
         &API::Frame::L4AutoChecksumGet, &API::Frame::IsL4AutoChecksumEnabled},
        {"Frame.SetL4AutoLengthEnabled", &API::Frame::L4AutoLengthEnable, &API::Frame::SetL4AutoLength,
         &API::Frame::L4AutoLengthGet, &API::Frame::IsL4AutoLengthEnabled},
    };
    for (const auto& [command, enable, setAlias, get, getAlias] : flags) {
        SCOPED_TRACE(command);
        server.clearCalls();
        (frame.*enable)(true);
        EXPECT_TRUE((frame.*get)() && (frame.*getAlias)());
        (frame.*setAlias)(false);
        EXPECT_FALSE((frame.*get)() || (frame.*getAlias)());
        const auto sent = server.argumentsOf(command);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_TRUE(SecondArgument<bool>(sent[0]));
        EXPECT_FALSE(SecondArgument<bool>(sent[1]));
        server.fail(command, {"DomainError", "ConfigError"}, "no");
        // A refused enable leaves the cached false from the step before.
        EXPECT_THROW((frame.*enable)(true), API::ConfigError);
        EXPECT_FALSE((frame.*get)());
        server.reply(command, Pack());
    }
}

TEST_F(Streams, ANewFrameReadsEachFlagTheServerOffers) {
    API::Stream& stream = NewStream();
    server.clearCalls();
    // `FrameAdd` sends `Frame.Create` with the stream's id, then the four reads in `kFlagGetters`
    // order; their answers come from the fixture's `flags`.
    API::Frame& frame = *stream.FrameAdd();
    std::vector<std::string> expected = {"Frame.Create"};
    expected.insert(expected.end(), kFlagGetters.begin(), kFlagGetters.end());
    EXPECT_EQ(Requests(server), expected);
    EXPECT_EQ(FirstId(server.argumentsOf("Frame.Create").at(0)), 2000);
    EXPECT_EQ((std::vector<bool>{frame.L3AutoChecksumGet(), frame.L3AutoLengthGet(), frame.L4AutoChecksumGet(),
                                 frame.L4AutoLengthGet()}),
              (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(frame.StreamGet(), &stream);
}

// Passing false leaves the four flag reads unoffered.
class StreamsOfAnOldServer : public StreamServer {
protected:
    StreamsOfAnOldServer() : StreamServer(false) {}
};

TEST_F(StreamsOfAnOldServer, ANewFrameSendsOnlyItsCreationAndAllFlagsAreOff) {
    API::Stream& stream = NewStream();
    server.clearCalls();
    API::Frame& frame = *stream.FrameAdd();
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Frame.Create"}));
    EXPECT_FALSE(frame.L3AutoChecksumGet() || frame.L3AutoLengthGet() || frame.L4AutoChecksumGet() ||
                 frame.L4AutoLengthGet());
}

TEST_F(Streams, AFailingFlagReadDestroysTheNewFrameAndAddsNone) {
    // Makes the third read fail; frame 3000 has already been created by then.
    server.fail("Frame.GetL4AutoChecksumEnabled", {"DomainError", "ConfigError"}, "busy");
    API::Stream& stream = NewStream();
    server.clearCalls();
    EXPECT_THROW(stream.FrameAdd(), API::ConfigError);
    EXPECT_TRUE(stream.FrameGet().empty());
    // Waits until at least five calls have arrived before looking for the destroy.
    ASSERT_TRUE(server.waitForCalls(5));
    const auto destroyed = server.argumentsOf("Frame.Destroy");
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(FirstId(destroyed[0]), 3000);
}

TEST_F(Streams, AFailingCreationAddsNothing) {
    server.fail("Stream.Create", {"DomainError", "ConfigError"}, "no more streams");
    EXPECT_THROW(NewStream(), API::ConfigError);
    EXPECT_TRUE(Port().TxStreamGet().empty());
    server.fail("Frame.Create", {"DomainError", "ConfigError"}, "no more frames");
    // Replaces the failing creation with a fixed id 2000, bypassing the fixture's counter.
    server.on("Stream.Create", [](const RecursiveAttribute&) { return Pack(RemoteId(2000)); });
    API::Stream& stream = NewStream();
    EXPECT_THROW(stream.FrameAdd(), API::ConfigError);
    EXPECT_TRUE(stream.FrameGet().empty());
}

TEST_F(Streams, RemovingAStreamDestroysItsFramesNewestFirstThenTheStreamWithoutWaiting) {
    API::Stream& stream = NewStream();
    // The frames get ids 3000, 3001 and 3002.
    for (int i = 0; i < 3; ++i) stream.FrameAdd();
    // Held commands stay unanswered until released.
    server.hold("Frame.Destroy");
    server.hold("Stream.Destroy");
    server.clearCalls();
    Port().TxStreamRemove(stream);  // returns although no destroy is answered
    ASSERT_TRUE(server.waitForCalls(4));
    EXPECT_EQ(Requests(server),
              (std::vector<std::string>{"Frame.Destroy", "Frame.Destroy", "Frame.Destroy", "Stream.Destroy"}));
    std::vector<std::int64_t> ids;
    for (const auto& call : server.calls()) ids.push_back(FirstId(call.arguments));
    // Frames newest first, then the stream itself.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{3002, 3001, 3000, 2000}));
    EXPECT_TRUE(Port().TxStreamGet().empty());
    // Answers the held destroys so that none is left waiting.
    server.release("Frame.Destroy");
    server.release("Stream.Destroy");
}

TEST_F(Streams, FramesAndStreamsOfAnotherOwnerAreLeftAlone) {
    API::Stream& first = NewStream();
    API::Stream& second = NewStream();
    API::Frame& frame = *first.FrameAdd();
    // A second port, on another interface of the same server.
    API::FlumenPort& other = *port->ServerGet()->InterfaceGetByName("trunk-1-2")->PortCreate();
    API::Stream& foreign = *other.TxStreamAdd();
    server.clearCalls();
    // Neither the stream nor the port owns the object passed in, so both calls change nothing and
    // send nothing.
    second.FrameDestroy(frame);
    Port().TxStreamRemove(foreign);
    EXPECT_TRUE(Requests(server).empty());
    EXPECT_EQ(first.FrameGet(), (std::vector<API::Frame*>{&frame}));
    EXPECT_EQ(Port().TxStreamGet(), (std::vector<API::Stream*>{&first, &second}));
    EXPECT_EQ(other.TxStreamGet(), (std::vector<API::Stream*>{&foreign}));

    // The owning stream does destroy the frame.
    first.FrameDestroy(frame);
    EXPECT_TRUE(first.FrameGet().empty());
}

// `ResultClear` sends `Stream.ClearCounters`, the same command the snapshot test relies on.
TEST_F(Streams, StartStopAndClearSendOneCommandEach) {
    API::Stream& stream = NewStream();
    server.clearCalls();
    stream.Start();
    stream.Stop();
    stream.ResultClear();
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Stream.Start", "Stream.Stop", "Stream.ClearCounters"}));
}

}  // namespace
