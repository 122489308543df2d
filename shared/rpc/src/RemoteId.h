// The identity of a server-side object: a 64-bit integer or a text, chosen by
// the server. Immutable and shared; ordered unset < texts (bytewise) < integers.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "flumen/rpc/Pack.h"

namespace Corvane::RPC {

class RemoteId {
public:
    class ImplBase;
    template <class T>
    class Impl;

    RemoteId() = default;
    explicit RemoteId(long long value);
    explicit RemoteId(long value) : RemoteId(static_cast<long long>(value)) {}
    explicit RemoteId(int value) : RemoteId(static_cast<long long>(value)) {}
    explicit RemoteId(std::string text);
    explicit RemoteId(const char* text) : RemoteId(std::string(text)) {}

    // "RemoteId()" when unset.
    std::string toString() const;
    bool isSet() const { return impl_ != nullptr; }
    bool isInt64() const;
    bool isString() const;
    // BadKind (a std::bad_cast) for the other kind and for an unset identifier.
    std::int64_t asInt64() const;
    std::string asString() const;

    friend bool operator<(const RemoteId& a, const RemoteId& b);
    friend bool operator==(const RemoteId& a, const RemoteId& b);
    friend bool operator!=(const RemoteId& a, const RemoteId& b) { return !(a == b); }

    // INT64 [n] or STRING [text]; an unset identifier cannot be packed (BadKind).
    RecursiveAttribute pack() const;
    // One INT64 or STRING node of every identifier; the kind of the first one
    // decides and a mismatching or unset element is BadKind. Empty: the default value.
    static RecursiveAttribute packMany(const std::vector<RemoteId>& ids);
    // Reads an identifier: INT64 or STRING; any other kind leaves it unchanged.
    static void unpack(const RecursiveAttribute& tree, RemoteId& id);
    // Appends one identifier per element of an INT64 or STRING node; other kinds add nothing.
    static void unpackMany(const RecursiveAttribute& tree, std::vector<RemoteId>& ids);

private:
    std::shared_ptr<const ImplBase> impl_;
};

std::ostream& operator<<(std::ostream& os, const RemoteId& id);

template <>
struct Codec<RemoteId> {
    static RecursiveAttribute pack(const RemoteId& id) { return id.pack(); }
    static void unpack(const RecursiveAttribute& t, RemoteId& id) { RemoteId::unpack(t, id); }
};

template <class A>
struct Codec<std::vector<RemoteId, A>> {
    static RecursiveAttribute pack(const std::vector<RemoteId, A>& ids) {
        if constexpr (std::is_same_v<A, std::allocator<RemoteId>>) {
            return RemoteId::packMany(ids);
        } else {
            return RemoteId::packMany(std::vector<RemoteId>(ids.begin(), ids.end()));
        }
    }
    static void unpack(const RecursiveAttribute& t, std::vector<RemoteId, A>& ids) {
        std::vector<RemoteId> read;
        RemoteId::unpackMany(t, read);
        ids.insert(ids.end(), read.begin(), read.end());
    }
};

}  // namespace Corvane::RPC
