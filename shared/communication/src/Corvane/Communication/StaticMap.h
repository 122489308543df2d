// A counter map of fixed capacity, held inline: the ids and their values as
// two parallel StaticVectors, in order of arrival, searched linearly.
//
// Wire form (Codec): LIST [INT32 ids, INT64 values]. Reading refuses more than
// N ids or values (std::out_of_range "StaticVector::assign: given range exceeds
// capacity.") and arrays of different lengths (MalformedReply); either way the
// map read into keeps its previous contents.
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>

#include "flumen/communication/CounterMapWire.h"
#include "flumen/communication/StaticVector.h"
#include "flumen/rpc/Pack.h"

namespace Corvane::Communication {

template <class K, class V, std::size_t N>
class StaticMap {
public:
    using key_type = K;
    using mapped_type = V;
    static constexpr std::size_t kCapacity = N;

    StaticMap() = default;

    // Copies the entries in key order; more than N entries throw
    // std::runtime_error "StaticVector Capacity exceeded." once N are in.
    explicit StaticMap(const std::map<K, V>& entries) {
        for (const auto& [key, value] : entries) {
            keys_.push_back(key);
            values_.push_back(value);
        }
    }

    // The value of `key`; an absent key is appended with the value 0, or, when
    // the map is full, std::runtime_error "StaticVector Capacity exceeded.".
    V& operator[](const K& key) {
        if (V* value = findValue(key)) return *value;
        keys_.push_back(key);
        values_.push_back(V{});
        return values_[values_.size() - 1];
    }

    // The value of the first entry with `key`, or null.
    const V* find(const K& key) const { return const_cast<StaticMap*>(this)->findValue(key); }
    bool contains(const K& key) const { return find(key) != nullptr; }

    std::size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    const K& keyAt(std::size_t i) const { return keys_[i]; }
    const V& valueAt(std::size_t i) const { return values_[i]; }
    const StaticVector<K, N>& keys() const { return keys_; }
    const StaticVector<V, N>& values() const { return values_; }

    // Replaces the entries with ids and values paired by position; ranges of
    // different lengths are std::invalid_argument, one longer than N
    // std::out_of_range, and both leave the map as it was.
    template <class KeyRange, class ValueRange>
    void assign(const KeyRange& keys, const ValueRange& values) {
        if (std::size(keys) != std::size(values))
            throw std::invalid_argument("StaticMap::assign: ids and values differ in number.");
        StaticVector<K, N> newKeys;
        StaticVector<V, N> newValues;
        newKeys.assign(std::begin(keys), std::end(keys));
        newValues.assign(std::begin(values), std::end(values));
        keys_ = newKeys;
        values_ = newValues;
    }

    friend bool operator==(const StaticMap&, const StaticMap&) = default;

private:
    V* findValue(const K& key) {
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == key) return &values_[i];
        return nullptr;
    }

    StaticVector<K, N> keys_;
    StaticVector<V, N> values_;
};

}  // namespace Corvane::Communication

namespace Corvane::RPC {

template <class K, class V, std::size_t N>
struct Codec<Communication::StaticMap<K, V, N>> {
    using Map = Communication::StaticMap<K, V, N>;
    static RecursiveAttribute pack(const Map& map) { return Communication::Detail::PackCounterMap(map); }
    static void write(WireWriter& writer, const Map& map) { Communication::Detail::WriteCounterMap(writer, map); }
    static void read(const NodeView& view, Map& map) {
        Communication::Detail::ReadCounterArrays<K, V>(
            view, N, [&](const auto& keys, const auto& values) { map.assign(keys, values); });
    }
    static void unpack(const RecursiveAttribute& tree, Map& map) {
        const auto arrays = Communication::Detail::ReadCounterArrays<K, V>(tree, N);
        map.assign(arrays.keys, arrays.values);
    }
};

}  // namespace Corvane::RPC
