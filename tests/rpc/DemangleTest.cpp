// Readable type names and text replacement.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "flumen/rpc/Demangle.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Interface {
struct GetSpeed {};
}  // namespace Corvane::Communication::Interface

using Corvane::RPC::Demangle;
using Corvane::RPC::Replace;

// Mangled type names come back fully qualified. Text that is not a mangled name, including the
// empty string, comes back unchanged.
TEST(Demangle, TypeNames) {
    EXPECT_EQ(Demangle(typeid(Corvane::Communication::Interface::GetSpeed).name()),
              "Corvane::Communication::Interface::GetSpeed");
    EXPECT_EQ(Demangle(typeid(Corvane::RPC::RemoteId).name()), "Corvane::RPC::RemoteId");
    EXPECT_EQ(Demangle(typeid(int).name()), "int");
    EXPECT_EQ(Demangle("not a mangled name"), "not a mangled name");
    EXPECT_EQ(Demangle(""), "");
}

// Replace works in place, left to right, and matches never overlap. In "aaa" the match at 0 uses
// two characters, which gives "ba". Every occurrence is replaced, including a trailing one, and an
// empty search string leaves the text unchanged.
TEST(Replace, Table) {
    const struct {
        std::string text, search, replacement, result;
    } cases[] = {
        {"Interface::GetSpeed", "::", ".", "Interface.GetSpeed"},
        {"Corvane::Communication::Port::Start", "Corvane::Communication::", "", "Port::Start"},
        {"aaa", "aa", "b", "ba"},
        {"aa", "a", "aa", "aaaa"},  // inserted text is not scanned again
        {"abc", "x", "y", "abc"},
        {"", "a", "b", ""},
        {"abc", "", "z", "abc"},
        {"a::b::", "::", "", "ab"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        Replace(text, c.search, c.replacement);
        EXPECT_EQ(text, c.result) << c.text << " / " << c.search;
    }
}
