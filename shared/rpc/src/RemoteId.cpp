/*
 * Implements RemoteId as a shared pointer to an immutable polymorphic value, Impl<std::int64_t> or
 * Impl<std::string>, where a null pointer means unset. As<T> tells the two apart through the
 * isText flag and a static_cast, and comparisons, accessors and packing all go through it.
 * Ordering puts unset first, then texts, then integers. Equality needs both sides unset, or the
 * same kind and value. Packing turns one identifier or a list of one kind into an INT64 or STRING
 * tree, and unpacking reads such trees back and leaves other kinds alone.
 */
#include "flumen/rpc/RemoteId.h"

#include <ostream>

namespace Corvane::RPC {

class RemoteId::ImplBase {
public:
    // As relies on this flag matching the dynamic type; Impl sets it from T, true only for
    // std::string.
    explicit ImplBase(bool text) : isText(text) {}
    virtual ~ImplBase() = default;
    virtual std::string toString() const = 0;
    virtual bool less_than(const ImplBase& other) const = 0;
    virtual bool equal_to(const ImplBase& other) const = 0;
    virtual RecursiveAttribute pack() const = 0;
    virtual RecursiveAttribute pack_many(const std::vector<RemoteId>& ids) const = 0;

    // The kind, told without a dynamic_cast: identifiers are compared in every map lookup.
    const bool isText;
};

namespace {
// Built from a message alone, without the wanted and found kinds.
BadKind UnsetId() { return BadKind("RemoteId: an unset identifier cannot be packed"); }
}  // namespace

// The identifier's value of type T, or null for the other kind or an unset identifier.
template <class T>
const RemoteId::Impl<T>* As(const RemoteId::ImplBase* impl) {
    // A null pointer and a kind mismatch both give null, so each caller needs only one check.
    if (impl == nullptr || impl->isText != std::is_same_v<T, std::string>) return nullptr;
    return static_cast<const RemoteId::Impl<T>*>(impl);
}

template <class T>
class RemoteId::Impl final : public RemoteId::ImplBase {
public:
    explicit Impl(T v) : ImplBase(std::is_same_v<T, std::string>), value(std::move(v)) {}

    std::string toString() const override {
        if constexpr (std::is_same_v<T, std::string>) return value;
        else return std::to_string(value);
    }
    bool less_than(const ImplBase& other) const override {
        // With the same kind, values are compared. Otherwise a text Impl answers true and an
        // integer Impl answers false, so "a" < 5 holds and 5 < "a" does not.
        if (const auto* same = As<T>(&other)) return value < same->value;
        // Every text orders before every integer.
        return std::is_same_v<T, std::string>;
    }
    bool equal_to(const ImplBase& other) const override {
        const auto* same = As<T>(&other);
        // Different kinds never compare equal, so the text "5" differs from the integer 5.
        return same != nullptr && same->value == value;
    }
    // A one-element vector of T selects the INT64 or STRING constructor of the tree.
    RecursiveAttribute pack() const override { return RecursiveAttribute(std::vector<T>{value}); }
    // T comes from whichever identifier this is called on; packMany calls it on the first element,
    // so that element is checked again in the loop.
    RecursiveAttribute pack_many(const std::vector<RemoteId>& ids) const override {
        std::vector<T> values;
        values.reserve(ids.size());
        for (const auto& id : ids) {
            if (!id.impl_) throw UnsetId();
            const auto* same = As<T>(id.impl_.get());
            // For example, [1, "a"] packs as INT64 from the first element, then fails at "a".
            if (!same) throw BadKind("RemoteId: a list of identifiers mixes integers and texts");
            values.push_back(same->value);
        }
        return RecursiveAttribute(std::move(values));
    }

    const T value;
};

// The int and long constructors delegate here, so every integer identifier is stored as
// std::int64_t.
RemoteId::RemoteId(long long value) : impl_(std::make_shared<Impl<std::int64_t>>(value)) {}
RemoteId::RemoteId(std::string text) : impl_(std::make_shared<Impl<std::string>>(std::move(text))) {}

std::string RemoteId::toString() const { return impl_ ? impl_->toString() : "RemoteId()"; }
bool RemoteId::isInt64() const { return As<std::int64_t>(impl_.get()) != nullptr; }
bool RemoteId::isString() const { return As<std::string>(impl_.get()) != nullptr; }

std::int64_t RemoteId::asInt64() const {
    const auto* impl = As<std::int64_t>(impl_.get());
    if (!impl) throw BadKind("RemoteId: not an integer identifier: " + toString());
    return impl->value;
}

std::string RemoteId::asString() const {
    const auto* impl = As<std::string>(impl_.get());
    if (!impl) throw BadKind("RemoteId: not a text identifier: " + toString());
    return impl->value;
}

bool operator<(const RemoteId& a, const RemoteId& b) {
    // An unset identifier orders before any set one, and is not less than another unset one.
    if (!a.impl_) return b.impl_ != nullptr;
    if (!b.impl_) return false;
    return a.impl_->less_than(*b.impl_);
}

bool operator==(const RemoteId& a, const RemoteId& b) {
    // Two unset identifiers are equal; one unset and one set are not.
    if (!a.impl_ || !b.impl_) return !a.impl_ && !b.impl_;
    return a.impl_->equal_to(*b.impl_);
}

std::ostream& operator<<(std::ostream& os, const RemoteId& id) { return os << id.toString(); }

RecursiveAttribute RemoteId::pack() const {
    if (!impl_) throw UnsetId();
    return impl_->pack();
}

RecursiveAttribute RemoteId::packMany(const std::vector<RemoteId>& ids) {
    // An empty list packs as the default INT32 node, which unpackMany reads back as no
    // identifiers.
    if (ids.empty()) return RecursiveAttribute();
    if (!ids.front().impl_) throw UnsetId();
    return ids.front().impl_->pack_many(ids);
}

void RemoteId::unpack(const RecursiveAttribute& tree, RemoteId& id) {
    switch (tree.kind()) {
        // Only element 0 is read, and extra elements are ignored. An empty node throws
        // std::out_of_range from get_by_index, and a moved-out tree throws from kind().
        case RecursiveAttribute::Kind::INT64: id = RemoteId(static_cast<long long>(tree.get_by_index<std::int64_t>(0))); break;
        case RecursiveAttribute::Kind::STRING: id = RemoteId(tree.get_by_index<std::string>(0)); break;
        default: break;
    }
}

void RemoteId::unpackMany(const RecursiveAttribute& tree, std::vector<RemoteId>& ids) {
    switch (tree.kind()) {
        case RecursiveAttribute::Kind::INT64:
            // Elements are appended; identifiers already in the vector stay.
            for (auto v : tree.elements<std::int64_t>()) ids.emplace_back(static_cast<long long>(v));
            break;
        case RecursiveAttribute::Kind::STRING:
            for (const auto& v : tree.elements<std::string>()) ids.emplace_back(v);
            break;
        default: break;
    }
}

}  // namespace Corvane::RPC
