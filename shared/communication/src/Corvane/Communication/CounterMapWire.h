// The wire form shared by every counter map: a LIST of two arrays, the counter
// ids (INT32) and their values, paired by position.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "flumen/communication/MalformedReply.h"
#include "flumen/rpc/Pack.h"

namespace Corvane::Communication::Detail {

template <class K, class V>
struct CounterArrays {
    using KeyStorage = RPC::Detail::ElementStorage<K>;
    using ValueStorage = RPC::Detail::ElementStorage<V>;
    const std::vector<KeyStorage>& keys;
    const std::vector<ValueStorage>& values;
};

// An array of more than `capacity` numbers (0: no limit) is std::out_of_range.
inline void CheckCounterCapacity(std::size_t size, std::size_t capacity) {
    if (capacity != 0 && size > capacity) throw std::out_of_range("StaticVector::assign: given range exceeds capacity.");
}

// Arrays of ids and values that do not pair are a MalformedReply.
inline void CheckCounterPairs(std::size_t ids, std::size_t values) {
    if (ids != values)
        throw MalformedReply("counter map with " + std::to_string(ids) + " ids and " + std::to_string(values) +
                             " values");
}

// The two arrays of a counter map node. A LIST with fewer than two elements is
// std::out_of_range (a record reader treats the map as absent); arrays of
// different lengths are a MalformedReply: no lookup may reach a value that was
// not received. `capacity` (0 for none) is checked on each array first, as
// std::out_of_range.
template <class K, class V>
CounterArrays<K, V> ReadCounterArrays(const RPC::RecursiveAttribute& tree, std::size_t capacity) {
    using Arrays = CounterArrays<K, V>;
    const auto& keys = tree.child(0).template elements<typename Arrays::KeyStorage>();
    CheckCounterCapacity(keys.size(), capacity);
    const auto& values = tree.child(1).template elements<typename Arrays::ValueStorage>();
    CheckCounterCapacity(values.size(), capacity);
    CheckCounterPairs(keys.size(), values.size());
    return Arrays{keys, values};
}

// The numbers of one array node of a body, on the stack when they are as few
// as a counter map's.
template <class S>
class CounterArray {
public:
    explicit CounterArray(const RPC::NodeView& node) {
        // A node of another kind is refused below, before anything is read.
        size_ = node.kind() == RPC::RecursiveAttribute::Impl<S>::kKind ? node.size() : 0;
        if (size_ > few_.size()) many_.resize(size_);
        node.elementsInto(data());
    }
    CounterArray(const CounterArray&) = delete;
    CounterArray& operator=(const CounterArray&) = delete;

    const S* begin() const { return data(); }
    const S* end() const { return data() + size_; }
    std::size_t size() const { return size_; }

private:
    S* data() { return size_ > few_.size() ? many_.data() : few_.data(); }
    const S* data() const { return size_ > few_.size() ? many_.data() : few_.data(); }

    std::size_t size_ = 0;
    std::array<S, 32> few_;
    std::vector<S> many_;
};

// The same checks as above, reading from a node of a body in place; `use`
// gets the two arrays.
template <class K, class V, class Use>
void ReadCounterArrays(const RPC::NodeView& view, std::size_t capacity, Use&& use) {
    auto children = view.children();
    RPC::NodeView child;
    const auto nextChild = [&] {
        if (!children.next(child)) throw std::out_of_range("RecursiveAttribute: element index out of range");
        return child;
    };
    const CounterArray<RPC::Detail::ElementStorage<K>> keys(nextChild());
    CheckCounterCapacity(keys.size(), capacity);
    const CounterArray<RPC::Detail::ElementStorage<V>> values(nextChild());
    CheckCounterCapacity(values.size(), capacity);
    CheckCounterPairs(keys.size(), values.size());
    use(keys, values);
}

template <class Map>
RPC::RecursiveAttribute PackCounterMap(const Map& map) {
    using KeyStorage = RPC::Detail::ElementStorage<typename Map::key_type>;
    using ValueStorage = RPC::Detail::ElementStorage<typename Map::mapped_type>;
    std::vector<KeyStorage> keys;
    std::vector<ValueStorage> values;
    keys.reserve(map.size());
    values.reserve(map.size());
    for (std::size_t i = 0; i < map.size(); ++i) {
        keys.push_back(static_cast<KeyStorage>(map.keyAt(i)));
        values.push_back(static_cast<ValueStorage>(map.valueAt(i)));
    }
    RPC::RecursiveAttribute::Children children;
    children.reserve(2);
    children.emplace_back(std::move(keys));
    children.emplace_back(std::move(values));
    return RPC::RecursiveAttribute(std::move(children));
}

// Writes what PackCounterMap packs.
template <class Map>
void WriteCounterMap(RPC::WireWriter& writer, const Map& map) {
    using KeyStorage = RPC::Detail::ElementStorage<typename Map::key_type>;
    using ValueStorage = RPC::Detail::ElementStorage<typename Map::mapped_type>;
    writer.list([&] {
        writer.item([&] { RPC::Detail::WriteNumbers<KeyStorage>(writer, map.size(), [&](std::size_t i) { return map.keyAt(i); }); });
        writer.item([&] { RPC::Detail::WriteNumbers<ValueStorage>(writer, map.size(), [&](std::size_t i) { return map.valueAt(i); }); });
    });
}

}  // namespace Corvane::Communication::Detail
