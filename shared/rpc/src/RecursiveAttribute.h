// The value tree in which every argument, result and remote error travels.
//
// A RecursiveAttribute is a handle to an immutable, shared node. A node is a
// typed array: 32-bit integers, 64-bit integers, doubles, byte strings or child
// trees (LIST). A scalar is a one-element array. Copying a handle costs one
// atomic increment; elements are never copied.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Corvane::RPC {

class RecursiveAttribute;

namespace Detail {

// Storage type of a node for an element type: every 64-bit integer type (long
// and long long alike) is stored as std::int64_t, every narrower one as int32_t.
template <class T, class = void>
struct StorageOf { using type = T; };
template <class T>
struct StorageOf<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    using type = std::conditional_t<(sizeof(T) > 4), std::int64_t, std::int32_t>;
};
template <class T>
using StorageOf_t = typename StorageOf<T>::type;

}  // namespace Detail

// A node of another kind than the reader needs. Derives from std::bad_cast so
// that callers catching the standard kind still do, but says what was found.
class BadKind : public std::bad_cast {
public:
    BadKind(const char* wanted, const char* found);
    explicit BadKind(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

class RecursiveAttribute {
public:
    // The numbering is the wire format's node type.
    enum class Kind : int { LIST = 1, INT32 = 2, INT64 = 3, DOUBLE = 4, STRING = 5 };

    using Int32List = std::vector<std::int32_t>;
    using Int64List = std::vector<std::int64_t>;
    using DoubleList = std::vector<double>;
    using StringList = std::vector<std::string>;
    using Children = std::vector<RecursiveAttribute>;

    // Visitor over the five kinds; the element list of the node is passed.
    class VisitorWrapper {
    public:
        virtual ~VisitorWrapper() = default;
        virtual void apply(const Int32List&) = 0;
        virtual void apply(const Int64List&) = 0;
        virtual void apply(const DoubleList&) = 0;
        virtual void apply(const StringList&) = 0;
        virtual void apply(const Children&) = 0;
    };

    // Adapts any visitor V; a kind that V has no handler for is ignored.
    template <class V>
    class GenericVisitorWrapper final : public VisitorWrapper {
    public:
        explicit GenericVisitorWrapper(V& visitor) : visitor_(visitor) {}
        void apply(const Int32List& v) override { forward(v); }
        void apply(const Int64List& v) override { forward(v); }
        void apply(const DoubleList& v) override { forward(v); }
        void apply(const StringList& v) override { forward(v); }
        void apply(const Children& v) override { forward(v); }

    private:
        template <class L>
        void forward(const L& list) {
            if constexpr (requires(V& x, const L& l) { x(l); }) visitor_(list);
        }
        V& visitor_;
    };

    class ImplBase {
    public:
        explicit ImplBase(Kind kind) : kind_(kind) {}
        virtual ~ImplBase() = default;
        virtual void destroy() { delete this; }
        virtual void apply(VisitorWrapper& visitor) const = 0;

        Kind kind() const { return kind_; }
        void acquire() { count_.fetch_add(1, std::memory_order_relaxed); }
        void release() {
            if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy();
        }

    private:
        std::atomic<std::int32_t> count_{1};
        const Kind kind_;
    };

    template <class T>
    class Impl;

    // The default value: an INT32 node with no elements.
    RecursiveAttribute();
    explicit RecursiveAttribute(Int32List values);
    explicit RecursiveAttribute(Int64List values);
    explicit RecursiveAttribute(DoubleList values);
    explicit RecursiveAttribute(StringList values);
    explicit RecursiveAttribute(Children children);
    // Integer lists of any other type (long long beside int64_t = long, short,
    // unsigned ...) are converted into the kind that their size selects. Byte
    // lists are not numbers: Pack makes them a STRING.
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && (sizeof(T) > 1) &&
                 !std::is_same_v<T, Detail::StorageOf_t<T>>)
    explicit RecursiveAttribute(const std::vector<T>& values)
        : RecursiveAttribute(std::vector<Detail::StorageOf_t<T>>(values.begin(), values.end())) {}

    RecursiveAttribute(const RecursiveAttribute& other) noexcept : node_(other.node_) {
        if (node_) node_->acquire();
    }
    RecursiveAttribute(RecursiveAttribute&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
    RecursiveAttribute& operator=(const RecursiveAttribute& other) noexcept {
        if (other.node_) other.node_->acquire();
        if (node_) node_->release();
        node_ = other.node_;
        return *this;
    }
    RecursiveAttribute& operator=(RecursiveAttribute&& other) noexcept {
        if (this != &other) {
            if (node_) node_->release();
            node_ = other.node_;
            other.node_ = nullptr;
        }
        return *this;
    }
    ~RecursiveAttribute() {
        if (node_) node_->release();
    }

    // False only for a handle whose node was moved out.
    bool hasNode() const { return node_ != nullptr; }
    // Throws std::runtime_error for an empty handle.
    Kind kind() const;
    // Number of elements (children for a LIST).
    std::size_t size() const;

    // The element list of a node of the kind that T is stored as; BadKind otherwise.
    template <class T>
    const std::vector<Detail::StorageOf_t<T>>& elements() const;

    // Element `index`; BadKind for another kind, std::out_of_range past the end.
    template <class T>
    const Detail::StorageOf_t<T>& get_by_index(std::size_t index) const {
        const auto& list = elements<T>();
        if (index >= list.size()) throw std::out_of_range("RecursiveAttribute: element index out of range");
        return list[index];
    }
    const RecursiveAttribute& child(std::size_t index) const { return get_by_index<RecursiveAttribute>(index); }

    void apply(VisitorWrapper& visitor) const;

    // Deep comparison: same kinds, same elements.
    friend bool operator==(const RecursiveAttribute& a, const RecursiveAttribute& b);

private:
    const ImplBase& node() const;
    ImplBase* node_;
};

template <class T>
class RecursiveAttribute::Impl final : public RecursiveAttribute::ImplBase {
public:
    static constexpr Kind kKind = std::is_same_v<T, std::int32_t>   ? Kind::INT32
                                  : std::is_same_v<T, std::int64_t> ? Kind::INT64
                                  : std::is_same_v<T, double>       ? Kind::DOUBLE
                                  : std::is_same_v<T, std::string>  ? Kind::STRING
                                                                    : Kind::LIST;
    explicit Impl(std::vector<T> values) : ImplBase(kKind), elements(std::move(values)) {}
    void apply(VisitorWrapper& visitor) const override { visitor.apply(elements); }
    const std::vector<T> elements;
};

const char* KindName(RecursiveAttribute::Kind kind);

// Compact text form for diagnostics: INT32[1,2] STRING["a"] LIST[...].
std::ostream& operator<<(std::ostream& os, const RecursiveAttribute& tree);
std::string ToString(const RecursiveAttribute& tree);

template <class T>
const std::vector<Detail::StorageOf_t<T>>& RecursiveAttribute::elements() const {
    using S = Detail::StorageOf_t<T>;
    static_assert(std::is_same_v<S, std::int32_t> || std::is_same_v<S, std::int64_t> ||
                      std::is_same_v<S, double> || std::is_same_v<S, std::string> ||
                      std::is_same_v<S, RecursiveAttribute>,
                  "a value tree holds int32, int64, double, string or child elements only");
    const ImplBase& base = node();
    if (base.kind() != Impl<S>::kKind) throw BadKind(KindName(Impl<S>::kKind), KindName(base.kind()));
    return static_cast<const Impl<S>&>(base).elements;
}

}  // namespace Corvane::RPC
