/*
 * Implements the out-of-line parts of the value-tree handle: building a typed node from each
 * element list, kind and size queries, deep equality and a diagnostic text form. Every read goes
 * through node(), which throws for a moved-out handle. Size and printing pass a small function
 * object through GenericVisitorWrapper, so the node's virtual apply hands it the element vector of
 * its real type. Equality first compares node pointers, then dispatches on the kind to compare
 * vectors, recursing through operator== for LIST children.
 */
#include "flumen/rpc/RecursiveAttribute.h"

#include <charconv>
#include <ostream>
#include <sstream>

namespace Corvane::RPC {

BadKind::BadKind(const char* wanted, const char* found)
    : message_(std::string("value tree: expected ") + wanted + " node, found " + found) {}

const char* KindName(RecursiveAttribute::Kind kind) {
    switch (kind) {
        case RecursiveAttribute::Kind::LIST: return "LIST";
        case RecursiveAttribute::Kind::INT32: return "INT32";
        case RecursiveAttribute::Kind::INT64: return "INT64";
        case RecursiveAttribute::Kind::DOUBLE: return "DOUBLE";
        case RecursiveAttribute::Kind::STRING: return "STRING";
    }
    return "UNKNOWN";
}

// The default handle owns a real node, an INT32 one with no elements, so kind() and size() work on
// it instead of throwing.
RecursiveAttribute::RecursiveAttribute() : node_(new Impl<std::int32_t>({})) {}
RecursiveAttribute::RecursiveAttribute(Int32List values) : node_(new Impl<std::int32_t>(std::move(values))) {}
RecursiveAttribute::RecursiveAttribute(Int64List values) : node_(new Impl<std::int64_t>(std::move(values))) {}
RecursiveAttribute::RecursiveAttribute(DoubleList values) : node_(new Impl<double>(std::move(values))) {}
RecursiveAttribute::RecursiveAttribute(StringList values) : node_(new Impl<std::string>(std::move(values))) {}
// The child handles are moved into the node; each child node keeps its own reference count.
RecursiveAttribute::RecursiveAttribute(Children children)
    : node_(new Impl<RecursiveAttribute>(std::move(children))) {}

const RecursiveAttribute::ImplBase& RecursiveAttribute::node() const {
    if (!node_) throw std::runtime_error("Tried to read from empty RecursiveAttribute.");
    return *node_;
}

RecursiveAttribute::Kind RecursiveAttribute::kind() const { return node().kind(); }

namespace {
// One template call operator matches every list type, so size() reports a count for every kind;
// for a LIST that is the number of direct children, not all descendants.
struct Counter {
    std::size_t n = 0;
    template <class L>
    void operator()(const L& list) { n = list.size(); }
};
}  // namespace

std::size_t RecursiveAttribute::size() const {
    Counter counter;
    GenericVisitorWrapper<Counter> wrapper(counter);
    node().apply(wrapper);
    return counter.n;
}

void RecursiveAttribute::apply(VisitorWrapper& visitor) const { node().apply(visitor); }

bool operator==(const RecursiveAttribute& a, const RecursiveAttribute& b) {
    // Two handles to one node, or two moved-out handles, are equal without reading any element.
    if (a.node_ == b.node_) return true;
    // A moved-out handle never equals a live one.
    if (!a.node_ || !b.node_ || a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case RecursiveAttribute::Kind::INT32: return a.elements<std::int32_t>() == b.elements<std::int32_t>();
        case RecursiveAttribute::Kind::INT64: return a.elements<std::int64_t>() == b.elements<std::int64_t>();
        // Elements are compared with ==, so two separately built DOUBLE nodes that each hold a NaN
        // compare unequal, while two copies of one handle compare equal at the pointer check.
        case RecursiveAttribute::Kind::DOUBLE: return a.elements<double>() == b.elements<double>();
        case RecursiveAttribute::Kind::STRING: return a.elements<std::string>() == b.elements<std::string>();
        // Vector equality calls this operator on each pair of children, so nested trees are
        // compared recursively.
        case RecursiveAttribute::Kind::LIST: return a.elements<RecursiveAttribute>() == b.elements<RecursiveAttribute>();
    }
    // Reached only for a Kind value outside the five enumerators.
    return false;
}

namespace {

void writeString(std::ostream& os, const std::string& s) {
    os << '"';
    for (unsigned char c : s) {
        // A quote or backslash is written with a backslash before it.
        if (c == '"' || c == '\\') {
            os << '\\' << c;
        } else if (c >= 0x20 && c < 0x7f) {
            os << c;
        } else {
            static const char* hex = "0123456789abcdef";
            // Other bytes are written as two lowercase hex digits, high nibble first; a newline
            // (0x0a) prints as \x0a.
            os << "\\x" << hex[c >> 4] << hex[c & 15];
        }
    }
    os << '"';
}

// The shortest text that reads back as the same number ("inf", "-0", "nan" included).
void writeDouble(std::ostream& os, double d) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, d);
    // std::to_chars leaves no terminating NUL, so the length is taken from result.ptr.
    os.write(text, result.ptr - text);
}

struct Printer {
    std::ostream& os;
    template <class L>
    void operator()(const L& list) {
        bool first = true;
        for (const auto& e : list) {
            if (!first) os << ',';
            first = false;
            // For LIST children the final branch streams each child through operator<< again,
            // giving nested output such as LIST[INT32[1],STRING["a"]].
            if constexpr (std::is_same_v<typename L::value_type, std::string>) writeString(os, e);
            else if constexpr (std::is_same_v<typename L::value_type, double>) writeDouble(os, e);
            else os << e;
        }
    }
};

}  // namespace

std::ostream& operator<<(std::ostream& os, const RecursiveAttribute& tree) {
    // A moved-out handle prints a marker instead of letting kind() throw.
    if (!tree.hasNode()) return os << "<empty>";
    os << KindName(tree.kind()) << '[';
    Printer printer{os};
    RecursiveAttribute::GenericVisitorWrapper<Printer> wrapper(printer);
    tree.apply(wrapper);
    return os << ']';
}

std::string ToString(const RecursiveAttribute& tree) {
    std::ostringstream os;
    os << tree;
    return os.str();
}

}  // namespace Corvane::RPC
