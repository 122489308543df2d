/*
 * Tests RemoteException's message, which joins server, code and information with TABs and leaves
 * out an empty code or empty information, but always starts with the server. The two-text
 * constructor splits its second text at the first TAB into code and information. A copy owns its
 * own text.
 */
#include <gtest/gtest.h>

#include "flumen/remoteexception/RemoteException.h"

namespace {

// An empty server still leaves the leading TAB; CreateExceptionString builds the same text as
// what().
TEST(RemoteException, ComposesItsMessageLeavingOutEmptyParts) {
    const struct {
        const char* server;
        const char* code;
        const char* info;
        const char* message;
    } cases[] = {
        {"S", "C", "I", "S\tC\tI"},
        {"S", "", "I", "S\tI"},
        {"S", "C", "", "S\tC"},
        {"S", "", "", "S"},
        {"", "C", "I", "\tC\tI"},
        {"S", "A\tB", "I", "S\tA\tB\tI"},  // the three-text form keeps a TAB in the code
    };
    for (const auto& c : cases) {
        const RemoteException e(c.server, c.code, c.info);
        EXPECT_STREQ(e.what(), c.message) << c.code;
        EXPECT_EQ(e.GetCode(), c.code);
        EXPECT_EQ(e.GetAdditionalInfo(), c.info);
        EXPECT_EQ(RemoteException::CreateExceptionString(c.server, c.code, c.info), c.message);
    }
}

// Only the first TAB splits, so later TABs stay in the information; with no TAB, the information
// is empty.
TEST(RemoteException, TheTwoTextFormSplitsTheCodeAtItsFirstTab) {
    const RemoteException split("S", "A\tB\tD");
    EXPECT_EQ(split.GetServer(), "S");
    EXPECT_EQ(split.GetCode(), "A");
    EXPECT_EQ(split.GetAdditionalInfo(), "B\tD");
    EXPECT_STREQ(split.what(), RemoteException("S", "A", "B\tD").what());

    const RemoteException whole("S", "C");
    EXPECT_EQ(whole.GetCode(), "C");
    EXPECT_EQ(whole.GetAdditionalInfo(), "");
}

// The copy owns a separate buffer, so the pointers differ while the texts match.
TEST(RemoteException, ACopySaysTheSame) {
    const RemoteException original("S", "C", "I");
    const RemoteException copy(original);  // NOLINT: the copy is the point
    EXPECT_STREQ(copy.what(), original.what());
    EXPECT_NE(copy.what(), original.what()) << "each copy owns its text";
    const std::runtime_error& base = copy;
    EXPECT_STREQ(base.what(), "S\tC\tI");
}

}  // namespace
