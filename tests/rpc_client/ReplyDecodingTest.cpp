// Decoding reply bodies: result codes, remote errors through the mapper, and
// malformed replies, which must raise clear errors and never crash.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "flumen/rpc/Client.h"
#include "ScriptedPeer.h"
#include "TreeBuilders.h"

namespace {

using namespace Corvane::RPC;
using Corvane::Testing::ReplyBody;

using Strings = RecursiveAttribute::StringList;
using FlumenTest::List;
// Packs a string as a tree node; the cases use it both as a value and as a wrongly typed code.
RecursiveAttribute Text(std::string v) { return Pack(std::move(v)); }

// The defaults are sentinels: a field the reply leaves out keeps its value. fields returns a tuple
// of references in the order a, b, c for a const or non-const Record alike.
struct Record {
    std::int32_t a = -1;
    std::string b = "default";
    std::int64_t c = -2;
    template <class S>
    static auto fields(S& s) {
        return std::tie(s.a, s.b, s.c);
    }
};

// Each test decodes through Client::DecodeReply with this mapper slot, which starts as
// DefaultExceptionMapper. Tests swap in their own mapper with exchange.
class ReplyDecoding : public ::testing::Test {
protected:
    template <class R>
    R decode(const std::string& body) {
        return Client::DecodeReply<R>(body, mapper);
    }
    Corvane::RPC::Detail::ExceptionMapperSlot mapper{&Client::DefaultExceptionMapper};
};

// ReplyBody(100, v) builds a success reply; each decode gets the packed value back in the
// requested type.
TEST_F(ReplyDecoding, SuccessGivesTheValue) {
    EXPECT_EQ(decode<std::int64_t>(ReplyBody(100, Pack(std::int64_t{42}))), 42);
    EXPECT_EQ(decode<std::vector<std::string>>(ReplyBody(100, Pack(Strings{"a", "b"}))), (Strings{"a", "b"}));
    EXPECT_EQ(decode<RemoteId>(ReplyBody(100, Pack(RemoteId("p1")))), RemoteId("p1"));
    // A command without a result ignores whatever value came.
    EXPECT_NO_THROW(decode<void>(ReplyBody(100, Text("ignored"))));
    // A record sent with fewer fields keeps the defaults of the missing ones.
    const Record record = decode<Record>(ReplyBody(100, List({Pack(7), Text("x")})));
    // Only two fields were sent, so a and b are filled and c stays at its -2 default.
    EXPECT_EQ(record.a, 7);
    EXPECT_EQ(record.b, "x");
    EXPECT_EQ(record.c, -2);
}

// Any code other than 100 or 101 raises BadResultCode, whose message is the code in decimal. For
// -1 that text is "4294967295" (2^32 − 1), while code() still returns -1. The codes 0 and 102 sit
// just outside the accepted ones.
TEST_F(ReplyDecoding, OtherCodesAreBadResultCodes) {
    struct Case {
        std::int32_t code;
        const char* message;
    };
    int mapped = 0;
    // The counter shows whether the mapper is called at all.
    mapper.exchange([&] { ++mapped; });
    for (const Case& c : {Case{7, "7"}, Case{-1, "4294967295"}, Case{0, "0"}, Case{102, "102"}}) {
        try {
            decode<void>(ReplyBody(c.code, Text("x")));
            ADD_FAILURE() << "code " << c.code << " accepted";
        } catch (const Client::BadResultCode& e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_STREQ(e.what(), "BadResultCode");
            EXPECT_EQ(e.code(), c.code);
        }
    }
    EXPECT_EQ(mapped, 0) << "a bad result code does not pass the mapper";
}

TEST_F(ReplyDecoding, RemoteErrorPassesTheMapper) {
    // Code 101 carries a list of type names followed by a message. what() gives the last name,
    // "ConfigError", and typeNames the full list.
    const std::string body = ReplyBody(101, List({Pack(Strings{"DomainError", "ConfigError"}), Text("bad value")}));
    try {
        decode<std::int64_t>(body);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "ConfigError");
        EXPECT_EQ(e.typeNames(), (Strings{"DomainError", "ConfigError"}));
        EXPECT_EQ(e.message(), "bad value");
    }

    // The mapper runs while the remote Exception is in flight, so the bare throw rethrows it. The
    // mapper then replaces it with a std::domain_error built from its name and message.
    mapper.exchange([] {
        try {
            throw;
        } catch (const Exception& e) {
            throw std::domain_error(std::string("mapped ") + e.what() + ": " + e.message());
        }
    });
    try {
        decode<std::int64_t>(body);
        FAIL();
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "mapped ConfigError: bad value");
    }

    // A mapper that returns lets the original through.
    mapper.exchange([] {});
    EXPECT_THROW(decode<void>(body), Exception);
}

// Whatever a peer sends, decoding ends in an exception of a known kind.
TEST_F(ReplyDecoding, MalformedRepliesRaiseErrors) {
    using Check = std::function<void(const std::string&)>;
    // throwsKind reads the expected exception type E from the Identity tag's type. The check it
    // returns uses its own slot with the default mapper, so the fixture's mapper plays no part. An
    // empty contains string matches any what() text.
    auto throwsKind = [](auto tag, const char* contains) -> Check {
        using E = typename decltype(tag)::type;
        return [contains](const std::string& body) {
            Corvane::RPC::Detail::ExceptionMapperSlot slot{&Client::DefaultExceptionMapper};
            try {
                Client::DecodeReply<std::int64_t>(body, slot);
                ADD_FAILURE() << "accepted";
            } catch (const E& e) {
                EXPECT_NE(std::string(e.what()).find(contains), std::string::npos) << e.what();
            }
        };
    };
    struct Case {
        const char* what;
        std::string body;
        Check check;
    };
    // Four raw bytes that the first case expects to fail deserialization.
    const std::string notProtobuf("\xff\xff\xff\xff", 4);
    // A reply is a LIST of a code and a value. Each case removes or mistypes one part and names
    // the exception kind that results. A default node in the code position counts as a missing
    // element (out_of_range), while an empty type-name list gives a runtime_error saying
    // "Malformed reply".
    const Case cases[] = {
        {"not a message body", notProtobuf, throwsKind(Identity<std::runtime_error>{}, "Failed to deserialize")},
        {"empty body", std::string(), throwsKind(Identity<std::runtime_error>{}, "Failed to deserialize")},
        {"reply is not a LIST", Serialize(Pack(100)), throwsKind(Identity<std::bad_cast>{}, "")},
        {"code without a value", Serialize(List({Pack(100)})), throwsKind(Identity<std::out_of_range>{}, "")},
        {"code of the wrong kind", Serialize(List({Text("100"), Pack(1)})), throwsKind(Identity<std::bad_cast>{}, "")},
        {"code with no element", Serialize(List({RecursiveAttribute(), Pack(1)})),
         throwsKind(Identity<std::out_of_range>{}, "")},
        {"value of the wrong kind", ReplyBody(100, Text("42")), throwsKind(Identity<std::bad_cast>{}, "")},
        {"remote error not a LIST", ReplyBody(101, Text("x")), throwsKind(Identity<std::bad_cast>{}, "")},
        {"remote error without message", ReplyBody(101, List({Pack(Strings{"A"})})),
         throwsKind(Identity<std::out_of_range>{}, "")},
        {"remote error without type names", ReplyBody(101, List({Pack(Strings{}), Text("m")})),
         throwsKind(Identity<std::runtime_error>{}, "Malformed reply")},
    };
    // SCOPED_TRACE adds the case's label to any failure its check reports.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(c.body);
    }
}

// A remote error with no type names still reaches the mapper, exactly once. Because this mapper
// returns, the runtime_error propagates.
TEST_F(ReplyDecoding, MalformedRemoteErrorAlsoPassesTheMapper) {
    int mapped = 0;
    mapper.exchange([&] { ++mapped; });
    EXPECT_THROW(decode<void>(ReplyBody(101, List({Pack(Strings{}), Text("m")}))), std::runtime_error);
    EXPECT_EQ(mapped, 1);
}

}  // namespace
