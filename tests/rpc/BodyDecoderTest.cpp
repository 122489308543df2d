// Bodies against the protobuf runtime: the encoder writes the bytes that the
// runtime writes for the same message; the decoder accepts what the runtime's
// full parse of PbMessage accepts and builds the same tree, and what it
// allocates stays a small multiple of the body, whatever the body holds.
// Typed reading in place reads what reading the decoded tree reads.
#include <gtest/gtest.h>

#include <google/protobuf/io/coded_stream.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "flumen/rpc/Pack.h"
#include "flumen/rpc/proto/PbMessage.pb.h"
#include "flumen/rpc/Serialization.h"
#include "WireTestSupport.h"

using namespace Corvane::RPC;
using namespace WireTest;
using namespace std::string_literals;

namespace {

template <class T, class Field>
RecursiveAttribute Copy(const Field& field) {
    return RecursiveAttribute(std::vector<T>(field.begin(), field.end()));
}

RecursiveAttribute TreeOf(const PbMessage& message) {
    switch (message.type()) {
        case PbMessage::LIST: {
            RecursiveAttribute::Children children;
            for (const auto& nested : message.list()) children.push_back(TreeOf(nested));
            return RecursiveAttribute(std::move(children));
        }
        case PbMessage::INT32: return Copy<std::int32_t>(message.int32value());
        case PbMessage::INT64: return Copy<std::int64_t>(message.int64value());
        case PbMessage::DOUBLE: return Copy<double>(message.doublevalue());
        case PbMessage::STRING: return Copy<std::string>(message.stringvalue());
    }
    throw std::logic_error("no such type");
}

void FillMessage(const RecursiveAttribute& tree, PbMessage& message) {
    message.set_type(static_cast<PbMessage::Type>(tree.kind()));
    switch (tree.kind()) {
        case RecursiveAttribute::Kind::LIST:
            for (const auto& child : tree.elements<RecursiveAttribute>()) FillMessage(child, *message.add_list());
            break;
        case RecursiveAttribute::Kind::INT32:
            for (auto v : tree.elements<std::int32_t>()) message.add_int32value(v);
            break;
        case RecursiveAttribute::Kind::INT64:
            for (auto v : tree.elements<std::int64_t>()) message.add_int64value(v);
            break;
        case RecursiveAttribute::Kind::DOUBLE:
            for (auto v : tree.elements<double>()) message.add_doublevalue(v);
            break;
        case RecursiveAttribute::Kind::STRING:
            for (const auto& v : tree.elements<std::string>()) message.add_stringvalue(v);
            break;
    }
}

// The body of the tree as the protobuf runtime writes it.
std::string WrittenByProtobuf(const RecursiveAttribute& tree) {
    PbMessage message;
    FillMessage(tree, message);
    return message.SerializeAsString();
}

// The body of the tree, as the protobuf runtime reads the bytes: the
// reference. Nothing when its full parse (limits as ours) refuses them.
std::optional<std::string> ByProtobuf(const std::string& bytes) {
    PbMessage message;
    google::protobuf::io::CodedInputStream input(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                 static_cast<int>(bytes.size()));
    input.SetTotalBytesLimit(kMaxBodyBytes);
    input.SetRecursionLimit(kMaxNesting);
    if (!message.ParsePartialFromCodedStream(&input) || !input.ConsumedEntireMessage() || !message.IsInitialized())
        return std::nullopt;
    return Serialize(TreeOf(message));
}

std::optional<std::string> ByDeserialize(const std::string& bytes) {
    try {
        return Serialize(Deserialize(bytes));
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

// How the two read the bytes: the same tree (as its canonical body, so that
// doubles compare bit for bit), or both refuse.
void ExpectSameReading(const std::string& bytes) {
    const auto expected = ByProtobuf(bytes);
    const auto actual = ByDeserialize(bytes);
    ASSERT_EQ(actual.has_value(), expected.has_value()) << ToHex(bytes);
    if (expected) {
        ASSERT_EQ(ToHex(*actual), ToHex(*expected)) << ToHex(bytes);
    }
}

void Varint(std::string& out, std::uint64_t v) {
    do {
        out.push_back(static_cast<char>((v & 0x7f) | (v >= 0x80 ? 0x80 : 0)));
        v >>= 7;
    } while (v != 0);
}

// Random fields of every number and wire type, well or badly formed: most
// fields are what a writer would send, the rest is what may break a reader.
class FieldSoup {
public:
    explicit FieldSoup(Rng& rng) : rng_(rng) {}

    std::string message(int depth) {
        std::string out;
        const std::size_t fields = rng_.below(6);
        const std::size_t typeAt = rng_.chance(85) ? rng_.below(fields + 1) : fields + 1;
        for (std::size_t i = 0; i <= fields; ++i) {
            if (i == typeAt) typeField(out);
            if (i < fields) field(out, depth);
        }
        return out;
    }

private:
    void typeField(std::string& out) {
        out += '\x08';
        static const std::uint64_t odd[] = {0, 6, 7, 0xffffffffffffffffULL, 0x100000001ULL, 0x80000001ULL};
        Varint(out, rng_.chance(85) ? 1 + rng_.below(5) : odd[rng_.below(std::size(odd))]);
    }

    std::uint32_t fieldNumber() {
        static const std::uint32_t unusual[] = {0, 7, 8, 15, 16, 2047, 536870911};
        if (rng_.chance(15)) return unusual[rng_.below(std::size(unusual))];
        return static_cast<std::uint32_t>(1 + rng_.below(6));
    }

    unsigned wireTypeFor(std::uint32_t number) {
        if (rng_.chance(25)) return static_cast<unsigned>(rng_.below(8));
        switch (number) {
            case 1: return 0;
            case 3:
            case 4: return rng_.chance(50) ? 0 : 2;
            case 5: return rng_.chance(50) ? 1 : 2;
            default: return 2;
        }
    }

    void tag(std::string& out, std::uint32_t number, unsigned wireType) {
        const std::uint64_t value = (std::uint64_t(number) << 3) | wireType;
        if (rng_.chance(3)) {
            // Over-long forms: padded with continuation bytes, or too long.
            out.push_back(static_cast<char>((value & 0x7f) | 0x80));
            for (std::size_t i = rng_.below(5); i > 0; --i) out.push_back('\x80');
            out.push_back(static_cast<char>(value >> 7));
            return;
        }
        Varint(out, value);
    }

    std::uint64_t number() {
        static const std::uint64_t specials[] = {0, 1, 127, 128, 0x7fffffff, 0x80000000ULL, 0xffffffffULL,
                                                 0x100000000ULL, 0xffffffffffffffffULL, 0x8000000000000000ULL};
        return rng_.chance(50) ? specials[rng_.below(std::size(specials))] : rng_.next() >> rng_.below(64);
    }

    void varintValue(std::string& out) {
        if (rng_.chance(4)) {  // ten bytes with stray high bits, or eleven
            for (int i = 0; i < 9; ++i) out.push_back('\xff');
            out.push_back(rng_.chance(50) ? static_cast<char>(rng_.below(128)) : '\xff');
            if (rng_.chance(50)) out.push_back('\x01');
            return;
        }
        Varint(out, number());
    }

    void lengthDelimited(std::string& out, const std::string& payload) {
        std::uint64_t length = payload.size();
        if (rng_.chance(4)) length += rng_.chance(50) ? 1 : std::uint64_t(-1);
        if (rng_.chance(2)) length = 0xffffffffULL;
        Varint(out, length);
        out += payload;
    }

    std::string packedVarints() {
        std::string run;
        for (std::size_t i = rng_.below(5); i > 0; --i) varintValue(run);
        if (rng_.chance(5)) run.push_back('\x80');  // cut short
        return run;
    }

    void field(std::string& out, int depth) {
        const std::uint32_t n = fieldNumber();
        const unsigned wireType = wireTypeFor(n);
        tag(out, n, wireType);
        switch (wireType) {
            case 0: varintValue(out); break;
            case 1: out += RandomBytes(rng_, rng_.chance(95) ? 8 : rng_.below(8)); break;
            case 5: out += RandomBytes(rng_, rng_.chance(95) ? 4 : rng_.below(4)); break;
            case 2:
                if (n == 2 || (n > 6 && rng_.chance(30)))
                    lengthDelimited(out, depth > 0 ? message(depth - 1) : std::string("\x08\x02", 2));
                else if (n == 3 || n == 4)
                    lengthDelimited(out, packedVarints());
                else if (n == 5)
                    lengthDelimited(out, RandomBytes(rng_, rng_.chance(80) ? 8 * rng_.below(3) : rng_.below(20)));
                else
                    lengthDelimited(out, RandomBytes(rng_, rng_.below(6)));
                break;
            case 3: {
                // A group of unknown fields, closed by its own end tag or by another.
                for (std::size_t i = rng_.below(3); i > 0; --i) {
                    if (depth > 0 && rng_.chance(30)) {
                        const std::uint32_t inner = 7 + static_cast<std::uint32_t>(rng_.below(3));
                        tag(out, inner, 3);
                        tag(out, inner, 4);
                    } else {
                        field(out, 0);
                    }
                }
                if (rng_.chance(90)) tag(out, rng_.chance(90) ? n : n + 1, 4);
                break;
            }
            default: break;  // an end tag, or a wire type that does not exist
        }
    }

    Rng& rng_;
};

std::string Nest(int levels, const std::string& inner, const std::string& open, const std::string& close) {
    std::string body = inner;
    for (int i = 0; i < levels; ++i) body = open + body + close;
    return body;
}

std::string Child(const std::string& message) {
    std::string out = "\x12";
    Varint(out, message.size());
    return out + message;
}

}  // namespace

TEST(BodyEncoder, WritesWhatTheProtobufRuntimeWrites) {
    // Runs of 127, 128 and 16384 bytes and more: the widths of a length prefix.
    RecursiveAttribute::Children many(3000, RecursiveAttribute(RecursiveAttribute::Int64List{-1, 1LL << 40}));
    const struct {
        const char* name;
        RecursiveAttribute tree;
    } shapes[] = {
        {"text of 125 bytes", RecursiveAttribute(RecursiveAttribute::StringList{std::string(125, 'a')})},
        {"text of 128 bytes", RecursiveAttribute(RecursiveAttribute::StringList{std::string(128, 'a')})},
        {"text of 20000 bytes in a list", RecursiveAttribute(RecursiveAttribute::Children{RecursiveAttribute(
                                              RecursiveAttribute::StringList{"", std::string(20000, 'b')})})},
        {"packed run of 130 bytes", RecursiveAttribute(RecursiveAttribute::Int32List(13, -1))},
        {"doubles of 16 bytes and 16384", RecursiveAttribute(RecursiveAttribute::Children{
                                              RecursiveAttribute(RecursiveAttribute::DoubleList{0.5, -0.0}),
                                              RecursiveAttribute(RecursiveAttribute::DoubleList(2048, 1e300))})},
        {"3000 children, nested twice", RecursiveAttribute(RecursiveAttribute::Children{
                                            RecursiveAttribute(RecursiveAttribute::Children{RecursiveAttribute(many)})})},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        EXPECT_EQ(Serialize(shape.tree), WrittenByProtobuf(shape.tree));
    }
    Rng rng(33);
    for (int i = 0; i < 20000; ++i) {
        const RecursiveAttribute tree = RandomTree(rng, 4);
        ASSERT_EQ(ToHex(Serialize(tree)), ToHex(WrittenByProtobuf(tree))) << tree;
    }
}

TEST(BodyDecoder, ReadsWhatTheProtobufRuntimeReads) {
    Rng rng(34);
    FieldSoup soup(rng);
    for (int i = 0; i < 200000; ++i) ExpectSameReading(soup.message(3));
}

struct Sample {
    int number = -1;
    long long big = -1;
    std::vector<std::string> texts = {"unset"};
    template <class S>
    static auto fields(S& s) {
        return std::tie(s.number, s.big, s.texts);
    }
};

// What reading into a T that starts as `start` gives: the value (as its body)
// or the error.
template <class T, class ReadInto>
std::string Outcome(ReadInto&& read) {
    T value{};
    try {
        read(value);
        return "value " + ToHex(Serialize(Pack(value)));
    } catch (const std::exception& e) {
        return std::string("error ") + typeid(e).name() + ": " + e.what();
    }
}

template <class... Ts>
void ExpectSameTypedReads(const std::string& body) {
    RecursiveAttribute tree;
    try {
        tree = Deserialize(body);
    } catch (const std::runtime_error&) {
        EXPECT_THROW(ViewBody(body), std::runtime_error) << ToHex(body);
        return;
    }
    const NodeView view = ViewBody(body);
    (
        [&] {
            const auto byTree = Outcome<Ts>([&](Ts& v) { Unpack(tree, v); });
            const auto byView = Outcome<Ts>([&](Ts& v) { Read(view, v); });
            ASSERT_EQ(byView, byTree) << typeid(Ts).name() << " from " << ToHex(body);
        }(),
        ...);
}

void ExpectSameTypedReads(const std::string& body) {
    ExpectSameTypedReads<int, long long, double, bool, std::string, std::vector<int>, std::vector<std::int64_t>,
                         std::vector<double>, std::vector<std::string>, std::vector<std::uint8_t>, std::optional<int>,
                         std::tuple<int, std::string>, std::pair<long long, bool>, Sample, std::vector<Sample>,
                         std::vector<std::vector<int>>, std::vector<RecursiveAttribute>, RecursiveAttribute>(body);
}

TEST(NodeView, TypedReadsInPlaceReadWhatTheTreeReads) {
    Rng rng(36);
    FieldSoup soup(rng);
    const Sample sample{7, -(1LL << 40), {"a", ""}};
    ExpectSameTypedReads(Serialize(Pack(sample)));
    ExpectSameTypedReads(Serialize(Pack(std::vector<Sample>(3, sample))));
    ExpectSameTypedReads(Serialize(Pack(std::make_tuple(1, "x"s))));
    for (int i = 0; i < 5000; ++i) {
        ExpectSameTypedReads(Serialize(RandomTree(rng, 3)));
        ExpectSameTypedReads(soup.message(3));
        // A record's shape with random fields, so that reads get past the kind checks.
        ExpectSameTypedReads(Serialize(List({RandomTree(rng, 1), RandomTree(rng, 1), RandomTree(rng, 2)})));
    }
}

TEST(BodyDecoder, ReadsCorruptedBodiesAsTheProtobufRuntimeDoes) {
    Rng rng(35);
    for (int i = 0; i < 20000; ++i) {
        std::string body = Serialize(RandomTree(rng, 4));
        for (std::size_t flips = 1 + rng.below(3); flips > 0 && !body.empty(); --flips)
            body[rng.below(body.size())] ^= static_cast<char>(1 << rng.below(8));
        ExpectSameReading(body);
        ExpectSameReading(RandomBytes(rng, rng.below(48)));
    }
}

TEST(BodyDecoder, NestingOfMessagesAndGroupsSharesOneLimit) {
    const std::string leaf = "\x08\x02";
    for (int levels : {99, 100, 101}) {
        SCOPED_TRACE(levels);
        std::string messages = leaf;
        for (int i = 0; i < levels; ++i) messages = "\x08\x01" + Child(messages);
        ExpectSameReading(messages);
        // Groups (field 7) inside the root, and inside a nested message.
        ExpectSameReading(leaf + Nest(levels, "", "\x3b", "\x3c"));
        ExpectSameReading("\x08\x01" + Child(leaf + Nest(levels - 1, "", "\x3b", "\x3c")));
    }
}

namespace {

// A LIST whose children are `count` empty INT32 nodes ("12 02 08 02" each):
// the densest LIST a peer can send.
std::string ListOfTinyNodes(std::size_t count) {
    std::string body = "\x08\x01";
    body.reserve(2 + 4 * count);
    for (std::size_t i = 0; i < count; ++i) body += std::string("\x12\x02\x08\x02", 4);
    return body;
}

std::string Repeated(const std::string& head, const std::string& unit, std::size_t count) {
    std::string body = head;
    body.reserve(head.size() + unit.size() * count);
    for (std::size_t i = 0; i < count; ++i) body += unit;
    return body;
}

// The shape of a batch of result histories: per sample a LIST of a
// cumulative and an interval record, each a LIST of counter ids and values.
std::string HistoryLikeBody(std::size_t samples) {
    const std::string record = Serialize(List({I32({100, 110, 120, 130}), I64({0, 0, 1797157936018503934, 5})}));
    std::string sample = "\x08\x01";
    for (int i = 0; i < 2; ++i) sample += Child(record);
    return Repeated("\x08\x01", Child(sample), samples);
}

}  // namespace

// Whatever a peer sends, the parse allocates no more than a small multiple of
// the body: what the tree costs. Parsed message objects used to cost up to
// ninety times the body of tiny nodes, which is why such bodies were refused.
TEST(BodyDecoder, AllocatesASmallMultipleOfTheBody) {
    constexpr std::size_t kEntries = 2 * 1024 * 1024 + 1;
    const struct {
        const char* name;
        std::string body;
        bool parses;
        double times;  // the most it may allocate, in multiples of the body
    } cases[] = {
        {"result histories", HistoryLikeBody(kEntries / 7), true, 8},
        {"LIST of tiny nodes", ListOfTinyNodes(kEntries), true, 16},
        {"empty text elements", Repeated("\x08\x05", std::string("\x32\x00", 2), kEntries), true, 16},
        {"one-byte integers, unpacked", Repeated("\x08\x02", "\x18\x01", kEntries), true, 4},
        {"unknown fields", Repeated("\x08\x02", std::string("\x38\x00", 2), kEntries), true, 1},
        {"unknown groups", Repeated("\x08\x02", "\x3b\x3c", kEntries), true, 1},
        {"children without a type", Repeated("\x08\x01", std::string("\x12\x00", 2), kEntries), false, 5},
        {"children of a node that is no LIST", Repeated("\x08\x02", std::string("\x12\x02\x08\x02", 4), kEntries),
         true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecursiveAttribute tree;
        ResetPeakAllocation();
        bool parsed = true;
        try {
            Deserialize(c.body, tree);
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Failed to deserialize message.");
            parsed = false;
        }
        EXPECT_EQ(parsed, c.parses);
        // Beyond the multiple, room for the root node.
        EXPECT_LE(static_cast<double>(PeakAllocation()), c.times * static_cast<double>(c.body.size()) + 1024)
            << PeakAllocation() << " bytes for a body of " << c.body.size();
    }
}
