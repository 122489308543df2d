// A growable counter map: the ids and their values as two parallel vectors, in
// order of arrival, searched linearly.
//
// Wire form (Codec): LIST [INT32 ids, INT64 values]; reading replaces the whole
// map. Arrays of different lengths are a MalformedReply and change nothing.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "flumen/communication/CounterMapWire.h"
#include "flumen/rpc/Pack.h"

namespace Corvane::Communication {

template <class K, class V>
class FastMap {
public:
    using key_type = K;
    using mapped_type = V;

    // What iteration visits: the id (`First`) and its value (`Second`).
    struct Entry {
        const K& First;
        const V& Second;
    };

    class const_iterator {
    public:
        const_iterator(const FastMap* map, std::size_t index) : map_(map), index_(index) {}
        Entry operator*() const { return Entry{map_->keys_[index_], map_->values_[index_]}; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        const FastMap* map_;
        std::size_t index_;
    };

    // The value of `key`; an absent key is appended with the value 0.
    V& operator[](const K& key) {
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == key) return values_[i];
        keys_.push_back(key);
        values_.push_back(V{});
        return values_.back();
    }

    // The value of the first entry with `key`, or null.
    const V* find(const K& key) const {
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == key) return &values_[i];
        return nullptr;
    }
    bool contains(const K& key) const { return find(key) != nullptr; }

    std::size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    const K& keyAt(std::size_t i) const { return keys_.at(i); }
    const V& valueAt(std::size_t i) const { return values_.at(i); }
    const std::vector<K>& keys() const { return keys_; }
    const std::vector<V>& values() const { return values_; }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, keys_.size()); }

    // Replaces the entries with ids and values paired by position; ranges of
    // different lengths are std::invalid_argument and change nothing.
    template <class KeyRange, class ValueRange>
    void assign(const KeyRange& keys, const ValueRange& values) {
        if (std::size(keys) != std::size(values))
            throw std::invalid_argument("FastMap::assign: ids and values differ in number.");
        std::vector<K> newKeys;
        std::vector<V> newValues;
        newKeys.reserve(std::size(keys));
        newValues.reserve(std::size(values));
        for (const auto& k : keys) newKeys.push_back(static_cast<K>(k));
        for (const auto& v : values) newValues.push_back(static_cast<V>(v));
        keys_ = std::move(newKeys);
        values_ = std::move(newValues);
    }

    friend bool operator==(const FastMap&, const FastMap&) = default;

private:
    std::vector<K> keys_;
    std::vector<V> values_;
};

}  // namespace Corvane::Communication

namespace Corvane::RPC {

template <class K, class V>
struct Codec<Communication::FastMap<K, V>> {
    using Map = Communication::FastMap<K, V>;
    static RecursiveAttribute pack(const Map& map) { return Communication::Detail::PackCounterMap(map); }
    static void write(WireWriter& writer, const Map& map) { Communication::Detail::WriteCounterMap(writer, map); }
    static void read(const NodeView& view, Map& map) {
        Communication::Detail::ReadCounterArrays<K, V>(
            view, 0, [&](const auto& keys, const auto& values) { map.assign(keys, values); });
    }
    static void unpack(const RecursiveAttribute& tree, Map& map) {
        const auto arrays = Communication::Detail::ReadCounterArrays<K, V>(tree, 0);
        map.assign(arrays.keys, arrays.values);
    }
};

}  // namespace Corvane::RPC
