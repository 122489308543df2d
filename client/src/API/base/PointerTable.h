// A map from addresses to nonzero 64-bit values, in one flat array with linear
// probing: a lookup touches one or two cache lines, where a node-based hash map
// chases two or three pointers. Suited to tables of many entries that are
// looked up far more often than changed, such as the live-instance table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace API::Detail {

class PointerTable {
public:
    // The value stored for `key`; 0 when there is none.
    std::uint64_t find(const void* key) const {
        if (size_ == 0) return 0;
        for (std::size_t i = home(key);; i = next(i)) {
            if (slots_[i].key == key) return slots_[i].value;
            if (slots_[i].key == nullptr) return 0;
        }
    }

    // `key` must not be null, `value` not 0.
    void insert_or_assign(const void* key, std::uint64_t value) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        std::size_t i = home(key);
        for (; slots_[i].key != nullptr; i = next(i)) {
            if (slots_[i].key == key) {
                slots_[i].value = value;
                return;
            }
        }
        slots_[i] = {key, value};
        ++size_;
    }

    void erase(const void* key) {
        if (size_ == 0) return;
        std::size_t hole = home(key);
        for (; slots_[hole].key != key; hole = next(hole))
            if (slots_[hole].key == nullptr) return;
        // Moves back every later entry of the run that may sit in the hole, so
        // that no lookup meets an empty slot before its key.
        for (std::size_t i = next(hole); slots_[i].key != nullptr; i = next(i)) {
            const std::size_t want = home(slots_[i].key);
            const bool between = hole <= i ? (hole < want && want <= i) : (hole < want || want <= i);
            if (!between) {
                slots_[hole] = slots_[i];
                hole = i;
            }
        }
        slots_[hole] = {};
        --size_;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() {
        slots_.clear();
        size_ = 0;
    }

    template <class F>
    void forEach(F&& visit) const {
        for (const Slot& slot : slots_)
            if (slot.key != nullptr) visit(slot.key, slot.value);
    }

private:
    struct Slot {
        const void* key = nullptr;
        std::uint64_t value = 0;
    };

    // Fibonacci hashing of the address: its low bits are alignment, its high
    // bits alike for neighbours.
    std::size_t home(const void* key) const {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> shift_);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        const std::size_t capacity = old.empty() ? 64 : old.size() * 2;
        slots_.assign(capacity, Slot{});
        shift_ = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
        size_ = 0;
        for (const Slot& slot : old)
            if (slot.key != nullptr) insert_or_assign(slot.key, slot.value);
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    int shift_ = 64;
};

}  // namespace API::Detail
