/*
 * Parses the bracketed text form of a RecursiveAttribute tree, such as INT32[1,-2] or
 * LIST[STRING["a"],LIST[]], back into the tree. Parser keeps a view of the text and one cursor,
 * pos_. whole() calls node(), which reads the kind before '[' and hands elements<T> a reader that
 * advances the cursor past one value. Nested LIST kinds recurse through node(). Every fault throws
 * std::invalid_argument carrying the cursor offset at the time of the fault.
 */
#include "TreeText.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace WireCheck {

using Corvane::RPC::RecursiveAttribute;

namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    RecursiveAttribute whole() {
        RecursiveAttribute tree = node();
        // Trailing input is refused: for "INT32[1]x" the tree ends at offset 8, so parsing fails
        // there.
        if (pos_ != text_.size()) fail("text after the tree");
        return tree;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::invalid_argument(what + " at offset " + std::to_string(pos_));
    }
    bool take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void expect(char c) {
        if (!take(c)) fail(std::string("expected '") + c + "'");
    }

    RecursiveAttribute node() {
        // The kind is everything from the cursor up to the next '[', so blanks are not allowed: "
        // INT32[1]" yields the kind " INT32" and is refused.
        const std::size_t open = text_.find('[', pos_);
        if (open == std::string_view::npos) fail("expected a kind");
        const std::string_view kind = text_.substr(pos_, open - pos_);
        pos_ = open + 1;
        if (kind == "LIST") return RecursiveAttribute(elements<RecursiveAttribute>([this] { return node(); }));
        if (kind == "INT32") return RecursiveAttribute(elements<std::int32_t>([this] { return integer<std::int32_t>(); }));
        if (kind == "INT64") return RecursiveAttribute(elements<std::int64_t>([this] { return integer<std::int64_t>(); }));
        if (kind == "DOUBLE") return RecursiveAttribute(elements<double>([this] { return real(); }));
        if (kind == "STRING") return RecursiveAttribute(elements<std::string>([this] { return string(); }));
        // Rewinds to the start of the kind so the reported offset points at it; "FOO[1]" fails at
        // offset 0 rather than at 4.
        pos_ -= kind.size() + 1;
        fail("unknown kind '" + std::string(kind) + "'");
    }

    // Elements up to the closing bracket, separated by commas.
    template <class T, class Read>
    std::vector<T> elements(Read read) {
        std::vector<T> list;
        // An immediate ']' gives an empty list, as in INT64[].
        if (take(']')) return list;
        // After each comma another element is required: in "INT32[1,]" the token reader finds ']'
        // at the cursor and fails with "expected a number".
        do list.push_back(read());
        while (take(','));
        expect(']');
        return list;
    }

    // The token stops before the next ',' or ']' and does not consume it, leaving the separator
    // for elements().
    std::string token() {
        const std::size_t end = text_.find_first_of(",]", pos_);
        if (end == std::string_view::npos || end == pos_) fail("expected a number");
        std::string t(text_.substr(pos_, end - pos_));
        pos_ = end;
        return t;
    }

    template <class T>
    T integer() {
        const std::string t = token();
        char* end = nullptr;
        // strtoll sets errno only on failure, so it is cleared first. The explicit range check
        // narrows to T: "2147483648" fits long long but is refused for INT32.
        errno = 0;
        const long long v = std::strtoll(t.c_str(), &end, 10);
        if (errno != 0 || *end != '\0' || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
            fail("bad integer '" + t + "'");
        return static_cast<T>(v);
    }

    double real() {
        const std::string t = token();
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);  // inf, nan, -0 and hex floats too
        // The check rejects only text with no conversion or with characters left over. Overflow is
        // not checked, so "1e999" is accepted and becomes infinity.
        if (end == t.c_str() || *end != '\0') fail("bad number '" + t + "'");
        return v;
    }

    std::string string() {
        expect('"');
        std::string s;
        for (;;) {
            if (pos_ >= text_.size()) fail("unterminated string");
            const char c = text_[pos_++];
            if (c == '"') return s;
            if (c != '\\') {
                s.push_back(c);
                continue;
            }
            if (take('"')) {
                s.push_back('"');
            } else if (take('\\')) {
                s.push_back('\\');
            } else if (take('x') && pos_ + 2 <= text_.size()) {
                const std::string hex(text_.substr(pos_, 2));
                char* end = nullptr;
                const long v = std::strtol(hex.c_str(), &end, 16);
                if (*end != '\0') fail("bad escape");
                s.push_back(static_cast<char>(v));
                pos_ += 2;
            } else {
                fail("bad escape");
            }
        }
    }

    // Only a view is kept, so the caller's text must outlive the parse; ParseTree uses the parser
    // within one call.
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

RecursiveAttribute ParseTree(std::string_view text) { return Parser(text).whole(); }

}  // namespace WireCheck
