// A vector of at most N elements stored inline: no heap, fixed size.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <stdexcept>

namespace Corvane::Communication {

template <class T, std::size_t N>
class StaticVector {
public:
    static constexpr std::size_t kCapacity = N;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    static constexpr std::size_t capacity() { return N; }

    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + count_; }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + count_; }

    // Unchecked, as for std::vector; callers index below size().
    const T& operator[](std::size_t i) const { return items_[i]; }
    T& operator[](std::size_t i) { return items_[i]; }

    // Copies a range; one longer than N throws std::out_of_range and changes nothing.
    template <class It>
    void assign(It first, It last) {
        const auto n = static_cast<std::size_t>(std::distance(first, last));
        if (n > N) throw std::out_of_range("StaticVector::assign: given range exceeds capacity.");
        std::size_t i = 0;
        for (; first != last; ++first) items_[i++] = static_cast<T>(*first);
        count_ = n;
    }

    // A full vector throws std::runtime_error and changes nothing.
    void push_back(const T& value) {
        if (count_ == N) throw std::runtime_error("StaticVector Capacity exceeded.");
        items_[count_++] = value;
    }

    void clear() { count_ = 0; }

    friend bool operator==(const StaticVector& a, const StaticVector& b) {
        if (a.count_ != b.count_) return false;
        for (std::size_t i = 0; i < a.count_; ++i)
            if (!(a.items_[i] == b.items_[i])) return false;
        return true;
    }

private:
    std::array<T, N> items_{};
    std::size_t count_ = 0;
};

}  // namespace Corvane::Communication
