// Frame tags: the texts of their types and formats both ways, the format and
// metrics objects, the transmit tag's commands on its frame, and the receive
// tag of a test receiver (what each operation asks of the receiver and which
// kept objects it drops).
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FrameTagConversions.h"
#include "flumen/api/FrameTagFormat.h"
#include "flumen/api/FrameTagMetrics.h"
#include "flumen/api/FrameTagRx.h"
#include "flumen/api/FrameTagTx.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/TaggedRx.h"
#include "StreamFixture.h"

using namespace StreamTest;

namespace {

// One enumerator: its to-text call, the text expected, a parser returning the enumerator as an
// int, and that int.
struct TagTextCase {
    std::function<std::string()> toText;
    std::string text;
    std::function<int(const std::string&)> fromText;
    int value;
};

// Each value turns into its text. The text parses back in upper or lower case to the same value. A
// leading blank is not trimmed but refused.
TEST(FrameTagTexts, EveryValueHasItsTextAndTextsParseIgnoringCaseOnly) {
    using namespace API;
    // The parsers are wrapped to return int, so cases of all three enumerations share one type.
    auto tagType = [](const std::string& t) { return static_cast<int>(ConvertFrameTagTypeFromString(t)); };
    auto timeStamp = [](const std::string& t) { return static_cast<int>(ConvertTimeStampFormatFromString(t)); };
    auto sequence = [](const std::string& t) { return static_cast<int>(ConvertSequenceNumberFormatFromString(t)); };
    const std::vector<TagTextCase> cases = {
        {[] { return ConvertFrameTagTypeToString(FrameTagType::TimeStamp); }, "TimeStamp", tagType, 0},
        {[] { return ConvertFrameTagTypeToString(FrameTagType::SequenceNumber); }, "SequenceNumber", tagType, 1},
        {[] { return ConvertTimeStampFormatToString(TimeStampFormat::Microseconds); }, "TimeStamp-Microseconds",
         timeStamp, 0},
        {[] { return ConvertTimeStampFormatToString(TimeStampFormat::Microseconds_CRC); },
         "TimeStamp-Microseconds_CRC", timeStamp, 1},
        {[] { return ConvertTimeStampFormatToString(TimeStampFormat::TenNanoseconds); }, "TimeStamp-10Nanoseconds",
         timeStamp, 2},
        {[] { return ConvertSequenceNumberFormatToString(SequenceNumberFormat::SequenceNumber_0); },
         "SequenceNumber-0", sequence, 0},
        {[] { return ConvertSequenceNumberFormatToString(SequenceNumberFormat::SequenceNumber_0_CRC); },
         "SequenceNumber-0_CRC", sequence, 1},
    };
    for (const TagTextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.toText(), c.text);
        std::string upper = c.text, lower = c.text;
        // The cast to unsigned char keeps toupper and tolower defined for every char value.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(c.fromText(upper), c.value);
        EXPECT_EQ(c.fromText(lower), c.value);
        try {
            c.fromText(" " + c.text);
            ADD_FAILURE() << "a blank was trimmed";
        } catch (const API::PrivateExceptions::ParseEnumException& e) {
            // The error info holds ": " followed by the text exactly as given, leading blank
            // included.
            EXPECT_NE(e.getInfo().find(": " + std::string(" ") + c.text), std::string::npos) << e.getInfo();
        }
    }
    // Whole texts only, and never the other enumeration's.
    EXPECT_THROW(ConvertTimeStampFormatFromString("SequenceNumber-0"), API::PrivateExceptions::ParseEnumException);
    // A text with an extra trailing character is refused; a prefix match is not enough.
    EXPECT_THROW(ConvertTimeStampFormatFromString("TimeStamp-Microseconds_"), API::PrivateExceptions::ParseEnumException);
    // 3 is past the last TimeStampFormat value used above (2), and converting it to text raises
    // InvalidEnumException.
    EXPECT_THROW(ConvertTimeStampFormatToString(static_cast<TimeStampFormat>(3)),
                 API::InvalidEnumException<TimeStampFormat>);
}

// One reported tag format: the raw type and code, plus what each getter must give, or none where
// it must raise.
struct FormatCase {
    std::int32_t type, code;
    std::optional<std::string> text;  // none: the text raises
    std::optional<int> timeStamp, sequence;
};

// Type 0 code 2 reads as the ten-nanosecond time stamp, and type 1 code 1 as the CRC sequence
// number. Type 0 code 3 and type 1 code 2 are past their type's values, so every getter raises.
// Type 7 is no tag type, so TypeGet raises InvalidEnumException as well.
TEST(FrameTagFormats, TheGettersReadTheTypeAndCodeTheServerReported) {
    const std::vector<FormatCase> cases = {
        {0, 2, "TimeStamp-10Nanoseconds", 2, std::nullopt},
        {1, 1, "SequenceNumber-0_CRC", std::nullopt, 1},
        {0, 3, std::nullopt, std::nullopt, std::nullopt},
        {1, 2, std::nullopt, std::nullopt, std::nullopt},
        {7, 0, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.code));
        // A null parent is enough here: the object only reads the format it is given.
        API::FrameTagFormat format(nullptr, packet::TagFormat(static_cast<packet::TagType>(c.type), c.code));
        if (c.text) EXPECT_EQ(format.FormatStringGet(), *c.text);
        else EXPECT_ANY_THROW(format.FormatStringGet());
        if (c.timeStamp) EXPECT_EQ(static_cast<int>(format.TimeStampFormatGet()), *c.timeStamp);
        else EXPECT_ANY_THROW(format.TimeStampFormatGet());
        if (c.sequence) EXPECT_EQ(static_cast<int>(format.SequenceNumberFormatGet()), *c.sequence);
        else EXPECT_ANY_THROW(format.SequenceNumberFormatGet());
        // Only the unknown type 7 is checked here; types 0 and 1 are valid whatever their code.
        if (c.type > 1) {
            EXPECT_THROW(format.TypeGet(), API::InvalidEnumException<packet::TagType>);
        }
    }
    // A sequence-number format read as a time stamp format raises BadCastException naming that
    // accessor.
    API::FrameTagFormat sequence(nullptr, packet::TagFormat(packet::TagType::SequenceNumber, 1));
    try {
        sequence.TimeStampFormatGet();
    } catch (const API::PrivateExceptions::BadCastException& e) {
        EXPECT_EQ(e.getInfo(), "FlumenPacketTagFormat::TimeStampFormat");
    }
}

// Transmit tags

class FrameTags : public StreamServer {
protected:
    // Scripts every frame tag command. The position answer is -1, the format is ten-nanosecond
    // time stamps and the metrics are length 10, alignment 2.
    FrameTags() {
        server.reply("Frame.EnableTag", Pack());
        server.reply("Frame.SetTagPosition", Pack());
        server.reply("Frame.SetAutomaticTagPosition", Pack());
        server.reply("Frame.GetTagPosition", Pack(std::int32_t{-1}));
        server.reply("Frame.GetTagFormat", Pack(packet::TagFormat(packet::TagFormat::TimeStampFormat::TenNanoseconds)));
        server.reply("Frame.GetTagMetrics", Pack(packet::TagMetrics{10, 2}));
    }
};

TEST_F(FrameTags, ANewTagIsOffAndKeepsItsFormatOverEveryChange) {
    API::Frame& frame = *NewStream().FrameAdd();
    server.clearCalls();
    API::FrameTagTx* tag = frame.FrameTagSequenceGet();
    // The second call returns the same tag and sends no further EnableTag.
    EXPECT_EQ(tag, frame.FrameTagSequenceGet());
    const auto enables = server.argumentsOf("Frame.EnableTag");
    ASSERT_EQ(enables.size(), 1u);
    RemoteId id;
    std::int32_t type = -1;
    bool enable = true;
    Corvane::RPC::Detail::UnpackStructImpl(enables[0], id, type, enable);
    // A new tag sends one EnableTag for frame 3000 with type 1 (sequence number) and false, so it
    // starts off.
    EXPECT_EQ(std::make_tuple(id.asInt64(), type, enable), std::make_tuple(std::int64_t{3000}, 1, false));
    EXPECT_FALSE(tag->IsEnabled());

    // The format and metrics objects are kept across Enable, PositionSet and PositionAutomaticSet.
    // GetTagFormat is asked only once, with type 1 as its second argument.
    API::FrameTagFormat* format = tag->FormatGet();
    API::FrameTagMetrics* metrics = tag->MetricsGet();
    tag->Enable(true);
    // The largest 32-bit unsigned position goes out as the signed value -1 (checked below).
    tag->PositionSet(4294967295u);
    tag->PositionAutomaticSet();
    EXPECT_TRUE(tag->IsEnabled());
    EXPECT_EQ(tag->FormatGet(), format);
    EXPECT_EQ(tag->MetricsGet(), metrics);
    EXPECT_EQ(server.argumentsOf("Frame.GetTagFormat").size(), 1u);
    EXPECT_EQ(SecondArgument<std::int32_t>(server.argumentsOf("Frame.GetTagFormat").at(0)), 1);
    std::int32_t position = 0;
    Corvane::RPC::Detail::UnpackStructImpl(server.argumentsOf("Frame.SetTagPosition").at(0), id, type, position);
    EXPECT_EQ(position, -1);
    // The server's -1 reads back as 4294967295, so the position round-trips through the signed
    // wire value.
    EXPECT_EQ(tag->PositionGet(), 4294967295u);
    EXPECT_EQ((std::make_pair(metrics->LengthGet(), metrics->AlignmentGet())), (std::make_pair(10u, 2u)));

    // A refused EnableTag leaves the kept state as it was: the tag stays enabled.
    server.fail("Frame.EnableTag", {"DomainError", "ConfigError", "InvalidConfig"}, "no");
    EXPECT_THROW(tag->Enable(false), API::ConfigError);
    EXPECT_TRUE(tag->IsEnabled());
    // A time-stamp tag that cannot be switched off is not made; the next call tries again.
    EXPECT_THROW(frame.FrameTagTimeGet(), API::ConfigError);
    server.reply("Frame.EnableTag", Pack());
    EXPECT_NE(frame.FrameTagTimeGet(), nullptr);
}

// Receive tags

class LoggingTaggedRx : public API::TaggedRx {
public:
    // Records each tag command in `calls`. The format starts as the receiver's type with code 0,
    // metrics always read as length 6, alignment 1, and the position reads as 0.
    LoggingTaggedRx(API::AbstractObject& parent, API::FrameTagType type)
        : TaggedRx(parent, "LoggingTaggedRx", type), format(static_cast<packet::TagType>(type), 0) {}
    bool Initialize() override { return TaggedRx::Initialize(); }
    bool Finalize() override { return TaggedRx::Finalize(); }
    void FilterSet(const std::string&) override {}
    std::string FilterGet() const override { return ""; }
    void SetTagFormat(const packet::TagFormat& f) override { calls.push_back("SetTagFormat"); format = f; }
    void SetTagMetrics(const packet::TagMetrics&) override { calls.push_back("SetTagMetrics"); }
    void SetTagPosition(std::uint32_t p) override { calls.push_back("SetTagPosition " + std::to_string(p)); }
    void SetDefaultTagFormat() override { calls.push_back("SetDefaultTagFormat"); }
    void SetDefaultTagMetrics() override { calls.push_back("SetDefaultTagMetrics"); }
    void SetDefaultTagPosition() override { calls.push_back("SetDefaultTagPosition"); }
    packet::TagFormat GetTagFormat() const override { calls.push_back("GetTagFormat"); return format; }
    packet::TagMetrics GetTagMetrics() const override { calls.push_back("GetTagMetrics"); return {6, 1}; }
    std::uint32_t GetTagPosition() const override { calls.push_back("GetTagPosition"); return 0; }

    packet::TagFormat format;
    // Mutable so the const getters can record their calls too.
    mutable std::vector<std::string> calls;
};

// One receive tag operation, and whether the kept format and metrics must be asked of the receiver
// again after it.
struct DropCase {
    const char* name;
    std::function<void(API::FrameTagRx&)> operation;
    bool dropsFormat, dropsMetrics;
};

// The tag is made once and asks the receiver nothing on creation.
TEST_F(FrameTags, EachReceiveTagChangeDropsWhatItMadeStale) {
    API::ChildObject<LoggingTaggedRx> receiver(new LoggingTaggedRx(*root, API::FrameTagType::SequenceNumber));
    API::FrameTagRx* tag = receiver->FrameTagGet();
    EXPECT_EQ(tag, receiver->FrameTagGet());
    EXPECT_TRUE(receiver->calls.empty());
    API::FrameTagFormat other(nullptr, packet::TagFormat(packet::TagFormat::SequenceNumberFormat::SequenceNumber_0_CRC));
    API::FrameTagMetrics metrics(nullptr, packet::TagMetrics{6, 1});
    // A format change drops both kept objects, a metrics change drops only the metrics, and a
    // position change drops neither.
    const std::vector<DropCase> cases = {
        {"FormatSet", [&](API::FrameTagRx& t) { t.FormatSet(other); }, true, true},
        {"FormatSetFromString", [](API::FrameTagRx& t) { t.FormatSetFromString("SEQUENCENUMBER-0"); }, true, true},
        {"FormatDefaultSet", [](API::FrameTagRx& t) { t.FormatDefaultSet(); }, true, true},
        {"MetricsSet", [&](API::FrameTagRx& t) { t.MetricsSet(metrics); }, false, true},
        {"MetricsDefaultSet", [](API::FrameTagRx& t) { t.MetricsDefaultSet(); }, false, true},
        {"PositionSet", [](API::FrameTagRx& t) { t.PositionSet(4); }, false, false},
        {"PositionDefaultSet", [](API::FrameTagRx& t) { t.PositionDefaultSet(); }, false, false},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the receiver's format, then destroys and re-fetches both objects, so each case
        // starts with both kept.
        receiver->format = packet::TagFormat(packet::TagType::SequenceNumber, 0);
        tag->FormatDestroy();
        tag->MetricsDestroy();
        tag->FormatGet();
        tag->MetricsGet();
        c.operation(*tag);
        // Cleared after the operation, so only the re-fetches that follow are compared.
        receiver->calls.clear();
        tag->FormatGet();
        tag->MetricsGet();
        std::vector<std::string> expected;
        if (c.dropsFormat) expected.push_back("GetTagFormat");
        if (c.dropsMetrics) expected.push_back("GetTagMetrics");
        EXPECT_EQ(receiver->calls, expected);
    }
}

// Setting the tag's own format, or an equal one, sends no SetTagFormat. Only the GetTagFormat of
// the first FormatGet is recorded.
TEST_F(FrameTags, AReceiveTagSendsAFormatOnlyWhenItChangesAndParsesByItsCurrentType) {
    API::ChildObject<LoggingTaggedRx> receiver(new LoggingTaggedRx(*root, API::FrameTagType::TimeStamp));
    API::FrameTagRx* tag = receiver->FrameTagGet();
    API::FrameTagFormat equal(nullptr, packet::TagFormat(packet::TagType::TimeStamp, 0));
    API::FrameTagFormat sequence(nullptr, packet::TagFormat(packet::TagType::SequenceNumber, 0));
    tag->FormatSet(*tag->FormatGet());
    tag->FormatSet(equal);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"GetTagFormat"});
    try {
        tag->FormatSet(sequence);
        ADD_FAILURE() << "a format of the other type was taken";
    } catch (const API::PrivateExceptions::InvalidArgumentException& e) {
        EXPECT_EQ(e.getInfo(), "FrameTagFormat is for different Frame Tag Type");
    }
    // The receiver now reads sequence numbers: texts are parsed as such.
    receiver->format = packet::TagFormat(packet::TagType::SequenceNumber, 0);
    // Drops the kept format, so the next text is parsed by the type the receiver now reports.
    tag->FormatDestroy();
    // The lowercase text parses as the CRC sequence number format, code 1.
    EXPECT_EQ(tag->GetFormatFromString("sequencenumber-0_crc").format, 1);
    try {
        tag->FormatSetFromString("TimeStamp-10Nanoseconds");
        ADD_FAILURE() << "a time stamp format parsed as a sequence number format";
    } catch (const API::PrivateExceptions::ParseEnumException& e) {
        // The error info names the enumeration tried and the text, unchanged.
        EXPECT_EQ(e.getInfo(), "SequenceNumberFormat: TimeStamp-10Nanoseconds");
    }
}

// Copying a tag of the other type is refused before any receiver command is issued. A matching tag
// first reads the receiver's format, then sets format, metrics and position. The fixture's -1
// position arrives as 4294967295.
TEST_F(FrameTags, AReceiverCopiesATransmitTagOfItsOwnTypeOnly) {
    API::Frame& frame = *NewStream().FrameAdd();
    API::ChildObject<LoggingTaggedRx> receiver(new LoggingTaggedRx(*root, API::FrameTagType::TimeStamp));
    try {
        receiver->FrameTagSet(*frame.FrameTagSequenceGet());
        ADD_FAILURE() << "a tag of the other type was copied";
    } catch (const API::PrivateExceptions::InvalidArgumentException& e) {
        EXPECT_EQ(e.getInfo(), "FrameTag is of incorrect Type");
    }
    EXPECT_TRUE(receiver->calls.empty());
    receiver->FrameTagSet(*frame.FrameTagTimeGet());
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"GetTagFormat", "SetTagFormat", "SetTagMetrics",
                                                         "SetTagPosition 4294967295"}));
}

}  // namespace
