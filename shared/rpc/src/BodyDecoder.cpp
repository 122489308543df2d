#include "flumen/rpc/BodyDecoder.h"

#include <bit>
#include <optional>
#include <stdexcept>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace Corvane::RPC {

namespace {

using Byte = unsigned char;
using Kind = RecursiveAttribute::Kind;

// Wire types of the protobuf encoding.
constexpr unsigned kVarint = 0;
constexpr unsigned kFixed64 = 1;
constexpr unsigned kLengthDelimited = 2;
constexpr unsigned kStartGroup = 3;
constexpr unsigned kEndGroup = 4;
constexpr unsigned kFixed32 = 5;

// What one field of a PbMessage is to the reader. A field whose wire type does
// not fit its number is an unknown field, as for the protobuf runtime.
enum class Role { Type, Child, Int32, Int64, Double, String, Unknown };

Role RoleOf(std::uint32_t field, unsigned wireType) {
    switch (field) {
        case 1: return wireType == kVarint ? Role::Type : Role::Unknown;
        case 2: return wireType == kLengthDelimited ? Role::Child : Role::Unknown;
        case 3:
            return wireType == kVarint || wireType == kLengthDelimited ? Role::Int32 : Role::Unknown;
        case 4:
            return wireType == kVarint || wireType == kLengthDelimited ? Role::Int64 : Role::Unknown;
        case 5:
            return wireType == kFixed64 || wireType == kLengthDelimited ? Role::Double : Role::Unknown;
        case 6: return wireType == kLengthDelimited ? Role::String : Role::Unknown;
        default: return Role::Unknown;
    }
}

// A read position inside one message (or packed array); every read checks
// that the bytes are there.
class Cursor {
public:
    Cursor(const Byte* begin, const Byte* end) : p_(begin), end_(end) {}

    bool atEnd() const { return p_ == end_; }
    const Byte* position() const { return p_; }

    // A varint of at most ten bytes; bits beyond 64 are dropped.
    bool varint(std::uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 70; shift += 7) {
            if (p_ == end_) return false;
            const Byte byte = *p_++;
            value |= std::uint64_t(byte & 0x7f) << (shift < 64 ? shift : 63);
            if ((byte & 0x80) == 0) return true;
        }
        return false;
    }

    // A tag of at most five bytes (bits beyond 32 are dropped) that names a
    // field, which 0 does not.
    bool tag(std::uint32_t& field, unsigned& wireType) {
        std::uint64_t value = 0;
        if (!upToFiveBytes(value)) return false;
        const auto tag = static_cast<std::uint32_t>(value);
        field = tag >> 3;
        wireType = tag & 7;
        return field != 0;
    }

    // The length of a length-delimited field: at most five bytes, and no
    // longer than what is left.
    bool length(std::size_t& n) {
        std::uint64_t value = 0;
        if (!upToFiveBytes(value) || value > std::uint64_t(end_ - p_)) return false;
        n = static_cast<std::size_t>(value);
        return true;
    }

    bool skip(std::size_t n) {
        if (n > std::size_t(end_ - p_)) return false;
        p_ += n;
        return true;
    }

    // The next `n` bytes as a cursor of their own, and past them.
    Cursor take(std::size_t n) {
        Cursor part(p_, p_ + n);
        p_ += n;
        return part;
    }

    std::uint64_t fixed64() {
        std::uint64_t value = 0;
        for (int i = 7; i >= 0; --i) value = (value << 8) | p_[i];
        p_ += 8;
        return value;
    }

private:
    bool upToFiveBytes(std::uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (p_ == end_) return false;
            const Byte byte = *p_++;
            value |= std::uint64_t(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return true;
        }
        return false;
    }

    const Byte* p_;
    const Byte* end_;
};

// What the first walk over a message's own fields learns: its type (the last
// valid one given) and how many elements each array will hold.
struct Survey {
    int type = 0;
    std::size_t children = 0;
    std::size_t int32s = 0;
    std::size_t int64s = 0;
    std::size_t doubles = 0;
    std::size_t strings = 0;
};

class Decoder {
public:
    explicit Decoder(int maxNesting) : maxNesting_(maxNesting) {}

    // Reads one message at `depth` below the root. With `out`, builds its node;
    // without, only checks it (the children of a node that is not a LIST are
    // checked as well, but kept by nobody).
    bool message(Cursor c, int depth, RecursiveAttribute* out) const {
        Survey survey;
        if (!walk(c, depth, survey) || survey.type == 0) return false;
        if (!out) return children(c, depth);
        using Tree = RecursiveAttribute;
        switch (static_cast<Kind>(survey.type)) {
            case Kind::LIST: return build<Tree::Children>(c, depth, survey.children, Role::Child, out);
            case Kind::INT32: return build<Tree::Int32List>(c, depth, survey.int32s, Role::Int32, out);
            case Kind::INT64: return build<Tree::Int64List>(c, depth, survey.int64s, Role::Int64, out);
            case Kind::DOUBLE: return build<Tree::DoubleList>(c, depth, survey.doubles, Role::Double, out);
            case Kind::STRING: return build<Tree::StringList>(c, depth, survey.strings, Role::String, out);
        }
        return false;
    }

    // First walk: checks every field of the message itself and counts; a
    // nested message is passed over by its length.
    bool walk(Cursor c, int depth, Survey& survey) const {
        while (!c.atEnd()) {
            std::uint32_t field = 0;
            unsigned wireType = 0;
            if (!c.tag(field, wireType)) return false;
            std::uint64_t value = 0;
            std::size_t n = 0;
            switch (RoleOf(field, wireType)) {
                case Role::Type: {
                    if (!c.varint(value)) return false;
                    // An enumeration value is read as a 32-bit int; one the
                    // schema does not name is kept aside, as if absent.
                    const auto type = static_cast<std::int32_t>(value);
                    if (type >= 1 && type <= 5) survey.type = type;
                    break;
                }
                case Role::Child:
                    if (!c.length(n)) return false;
                    c.skip(n);
                    ++survey.children;
                    break;
                case Role::Int32:
                case Role::Int64: {
                    std::size_t& count = field == 3 ? survey.int32s : survey.int64s;
                    if (wireType == kVarint) {
                        if (!c.varint(value)) return false;
                        ++count;
                        break;
                    }
                    if (!c.length(n)) return false;
                    for (Cursor run = c.take(n); !run.atEnd(); ++count)
                        if (!run.varint(value)) return false;
                    break;
                }
                case Role::Double:
                    if (wireType == kFixed64) {
                        if (!c.skip(8)) return false;
                        ++survey.doubles;
                        break;
                    }
                    if (!c.length(n) || n % 8 != 0) return false;
                    c.skip(n);
                    survey.doubles += n / 8;
                    break;
                case Role::String:
                    if (!c.length(n)) return false;
                    c.skip(n);
                    ++survey.strings;
                    break;
                case Role::Unknown:
                    if (!skipUnknown(c, field, wireType, depth)) return false;
                    break;
            }
        }
        return true;
    }

private:
    // Second walk, over a message that the first found well formed: reads
    // the children (checking them) and the values of one role into the
    // node's array, reserved for the count that the first walk found.
    template <class Array>
    bool build(Cursor c, int depth, std::size_t count, Role keep, RecursiveAttribute* out) const {
        Array values;
        values.reserve(count);
        while (!c.atEnd()) {
            std::uint32_t field = 0;
            unsigned wireType = 0;
            c.tag(field, wireType);
            const Role role = RoleOf(field, wireType);
            if (role == Role::Child) {
                std::size_t n = 0;
                c.length(n);
                Cursor child = c.take(n);
                if constexpr (std::is_same_v<Array, RecursiveAttribute::Children>) {
                    RecursiveAttribute node;
                    if (!nested(child, depth, &node)) return false;
                    values.push_back(std::move(node));
                } else {
                    if (!nested(child, depth, nullptr)) return false;
                }
            } else if (role == keep) {
                if constexpr (!std::is_same_v<Array, RecursiveAttribute::Children>) append(c, wireType, values);
            } else {
                pass(c, field, wireType, depth);
            }
        }
        *out = RecursiveAttribute(std::move(values));
        return true;
    }

    // Second walk that only checks the children.
    bool children(Cursor c, int depth) const {
        while (!c.atEnd()) {
            std::uint32_t field = 0;
            unsigned wireType = 0;
            c.tag(field, wireType);
            if (RoleOf(field, wireType) == Role::Child) {
                std::size_t n = 0;
                c.length(n);
                if (!nested(c.take(n), depth, nullptr)) return false;
            } else {
                pass(c, field, wireType, depth);
            }
        }
        return true;
    }

    bool nested(Cursor c, int depth, RecursiveAttribute* out) const {
        return depth < maxNesting_ && message(c, depth + 1, out);
    }

public:
    template <class Array>
    static void append(Cursor& c, unsigned wireType, Array& values) {
        using T = typename Array::value_type;
        std::size_t n = 0;
        if constexpr (std::is_same_v<T, std::string>) {
            c.length(n);
            const Byte* begin = c.position();
            c.skip(n);
            values.emplace_back(reinterpret_cast<const char*>(begin), n);
        } else if constexpr (std::is_same_v<T, double>) {
            if (wireType == kFixed64) {
                values.push_back(std::bit_cast<double>(c.fixed64()));
                return;
            }
            c.length(n);
            for (Cursor run = c.take(n); !run.atEnd();) values.push_back(std::bit_cast<double>(run.fixed64()));
        } else {
            std::uint64_t value = 0;
            if (wireType == kVarint) {
                c.varint(value);
                values.push_back(static_cast<T>(value));
                return;
            }
            c.length(n);
            for (Cursor run = c.take(n); !run.atEnd();) {
                run.varint(value);
                values.push_back(static_cast<T>(value));
            }
        }
    }

    // Passes over a field that the first walk found well formed.
    void pass(Cursor& c, std::uint32_t field, unsigned wireType, int depth) const {
        if (wireType == kLengthDelimited) {
            std::size_t n = 0;
            c.length(n);
            c.skip(n);
        } else {
            skipUnknown(c, field, wireType, depth);
        }
    }

private:
    // A field the reader does not keep. A group nests one level deeper and
    // ends with the end tag of its own field number.
    bool skipUnknown(Cursor& c, std::uint32_t field, unsigned wireType, int depth) const {
        std::uint64_t value = 0;
        std::size_t n = 0;
        switch (wireType) {
            case kVarint: return c.varint(value);
            case kFixed64: return c.skip(8);
            case kLengthDelimited: return c.length(n) && c.skip(n);
            case kFixed32: return c.skip(4);
            case kStartGroup:
                if (depth >= maxNesting_) return false;
                for (;;) {
                    std::uint32_t inner = 0;
                    unsigned innerType = 0;
                    if (!c.tag(inner, innerType)) return false;
                    if (innerType == kEndGroup) return inner == field;
                    if (!skipUnknown(c, inner, innerType, depth + 1)) return false;
                }
            default: return false;  // an end tag outside its group, or no wire type at all
        }
    }

    const int maxNesting_;
};

}  // namespace

namespace {

// The role that holds the elements of a node of `kind`.
Role ElementRole(Kind kind) {
    switch (kind) {
        case Kind::LIST: return Role::Child;
        case Kind::INT32: return Role::Int32;
        case Kind::INT64: return Role::Int64;
        case Kind::DOUBLE: return Role::Double;
        case Kind::STRING: return Role::String;
    }
    return Role::Unknown;
}

template <class S>
constexpr Kind KindOf() {
    return RecursiveAttribute::Impl<S>::kKind;
}

// Views only walk bodies that were checked whole: no limit is met again.
const Decoder kChecked(1 << 30);

// Calls `take(cursor, wireType)` for every field that holds elements of the
// node's kind, until it returns false.
template <class F>
void ForEachElementField(const Byte* begin, const Byte* end, int depth, Kind kind, F&& take) {
    const Role keep = ElementRole(kind);
    for (Cursor c(begin, end); !c.atEnd();) {
        std::uint32_t field = 0;
        unsigned wireType = 0;
        c.tag(field, wireType);
        if (RoleOf(field, wireType) == keep) {
            if (!take(c, wireType)) return;
        } else {
            kChecked.pass(c, field, wireType, depth);
        }
    }
}

}  // namespace

NodeView NodeView::Of(const Byte* begin, const Byte* end, int depth) {
    Survey survey;
    kChecked.walk(Cursor(begin, end), depth, survey);
    NodeView view;
    view.begin_ = begin;
    view.end_ = end;
    view.depth_ = depth;
    view.kind_ = static_cast<Kind>(survey.type);
    switch (view.kind_) {
        case Kind::LIST: view.count_ = survey.children; break;
        case Kind::INT32: view.count_ = survey.int32s; break;
        case Kind::INT64: view.count_ = survey.int64s; break;
        case Kind::DOUBLE: view.count_ = survey.doubles; break;
        case Kind::STRING: view.count_ = survey.strings; break;
    }
    return view;
}

bool NodeView::Root(std::string_view body, int maxNesting, NodeView& root) {
    const auto* begin = reinterpret_cast<const Byte*>(body.data());
    const auto* end = begin + body.size();
    if (!Decoder(maxNesting).message(Cursor(begin, end), 0, nullptr)) return false;
    root = Of(begin, end, 0);
    return true;
}

bool NodeView::Children::next(NodeView& child) {
    Cursor c(p_, end_);
    while (!c.atEnd()) {
        std::uint32_t field = 0;
        unsigned wireType = 0;
        c.tag(field, wireType);
        if (RoleOf(field, wireType) != Role::Child) {
            kChecked.pass(c, field, wireType, depth_);
            continue;
        }
        std::size_t n = 0;
        c.length(n);
        const Byte* message = c.position();
        c.skip(n);
        p_ = c.position();
        child = Of(message, message + n, depth_ + 1);
        return true;
    }
    p_ = end_;
    return false;
}

void NodeView::require(Kind wanted) const {
    if (kind_ != wanted) throw BadKind(KindName(wanted), KindName(kind_));
}

NodeView::Children NodeView::children() const {
    require(Kind::LIST);
    return Children(begin_, end_, depth_);
}

namespace {

// Appends through a pointer, as Decoder::append appends to a container.
template <class S>
struct WriteThrough {
    using value_type = S;
    S* next;
    void push_back(S value) { *next++ = value; }
};

// Keeps the first value appended and passes over the rest.
template <class S>
struct FirstOnly {
    using value_type = S;
    std::optional<S> value;
    void push_back(S v) {
        if (!value) value = std::move(v);
    }
    template <class... A>
    void emplace_back(A&&... arguments) {
        if (!value) value.emplace(std::forward<A>(arguments)...);
    }
};

}  // namespace

template <class S>
S NodeView::first() const {
    require(KindOf<S>());
    if (count_ == 0) throw std::out_of_range("RecursiveAttribute: element index out of range");
    FirstOnly<S> one;
    ForEachElementField(begin_, end_, depth_, kind_, [&](Cursor& c, unsigned wireType) {
        Decoder::append(c, wireType, one);
        return !one.value;
    });
    return std::move(*one.value);
}

template <class S>
std::vector<S> NodeView::elements() const {
    require(KindOf<S>());
    std::vector<S> values;
    values.reserve(count_);
    ForEachElementField(begin_, end_, depth_, kind_, [&](Cursor& c, unsigned wireType) {
        Decoder::append(c, wireType, values);
        return true;
    });
    return values;
}

template <class S>
void NodeView::elementsInto(S* out) const {
    require(KindOf<S>());
    WriteThrough<S> values{out};
    ForEachElementField(begin_, end_, depth_, kind_, [&](Cursor& c, unsigned wireType) {
        Decoder::append(c, wireType, values);
        return true;
    });
}

template std::int32_t NodeView::first<std::int32_t>() const;
template std::int64_t NodeView::first<std::int64_t>() const;
template double NodeView::first<double>() const;
template std::string NodeView::first<std::string>() const;
template std::vector<std::int32_t> NodeView::elements<std::int32_t>() const;
template std::vector<std::int64_t> NodeView::elements<std::int64_t>() const;
template std::vector<double> NodeView::elements<double>() const;
template std::vector<std::string> NodeView::elements<std::string>() const;
template void NodeView::elementsInto<std::int32_t>(std::int32_t*) const;
template void NodeView::elementsInto<std::int64_t>(std::int64_t*) const;
template void NodeView::elementsInto<double>(double*) const;

RecursiveAttribute NodeView::tree() const {
    RecursiveAttribute node;
    kChecked.message(Cursor(begin_, end_), depth_, &node);
    return node;
}

bool DecodeBody(std::string_view body, int maxNesting, RecursiveAttribute& tree) {
    const auto* begin = reinterpret_cast<const Byte*>(body.data());
    RecursiveAttribute node;
    if (!Decoder(maxNesting).message(Cursor(begin, begin + body.size()), 0, &node)) return false;
    tree = std::move(node);
    return true;
}

}  // namespace Corvane::RPC
