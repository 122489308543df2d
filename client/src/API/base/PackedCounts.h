// A sequence of counts held packed, for the bucket counts of a latency
// distribution: most buckets of a histogram are empty, and a history holds
// thousands of them. Each count is a variable-length number (7 bits a byte,
// its sign folded into the lowest bit); a run of zeros is a 0 and the run's
// length less one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace API::Detail {

class PackedCounts {
public:
    PackedCounts() = default;
    explicit PackedCounts(const std::vector<std::int64_t>& counts);

    std::vector<std::int64_t> Unpack() const;
    std::size_t Size() const { return size_; }
    // Whether these are exactly `counts`, read without unpacking.
    bool Holds(const std::vector<std::int64_t>& counts) const;

private:
    std::string bytes_;
    std::size_t size_ = 0;
};

}  // namespace API::Detail
