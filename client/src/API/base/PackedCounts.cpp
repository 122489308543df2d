/*
 * Counts are stored as a byte string: each nonzero count as a zigzag-folded varint, and each run
 * of zeros as a 0 marker followed by the run length minus one; Unpack and Holds decode it through
 * ForEachRun.
 */
#include "flumen/api/PackedCounts.h"

namespace API::Detail {

namespace {

void Append(std::string& bytes, std::uint64_t value) {
    // Seven bits per byte, low bits first, with the high bit set on every byte but the last: 300
    // gives 0xAC 0x02.
    while (value >= 0x80) {
        bytes.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<char>(value));
}

std::uint64_t Fold(std::int64_t count) {
    // Zigzag: 3 gives 6, -1 gives 1 and -2 gives 3, so only 0 folds to 0 and the 0 marker stays
    // free for runs.
    return (static_cast<std::uint64_t>(count) << 1) ^ static_cast<std::uint64_t>(count >> 63);
}

std::int64_t Unfold(std::uint64_t value) {
    // Inverse of Fold: ~(value & 1) + 1 is all ones for odd values and zero for even ones, so 1
    // gives -1 and 6 gives 3.
    return static_cast<std::int64_t>((value >> 1) ^ (~(value & 1) + 1));
}

// Calls `visit(count, repeat)` for each count or run of zeros, in order,
// while it returns true; returns whether every call did.
template <class Visit>
bool ForEachRun(const std::string& bytes, Visit visit) {
    std::size_t at = 0;
    auto next = [&bytes, &at] {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(bytes[at++]);
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if (byte < 0x80) return value;
        }
    };
    while (at < bytes.size()) {
        const std::uint64_t value = next();
        // A 0 value is a run marker, and the next varint is the run's length minus one.
        const bool going = value == 0 ? visit(std::int64_t{0}, static_cast<std::size_t>(next()) + 1)
                                      : visit(Unfold(value), std::size_t{1});
        if (!going) return false;
    }
    return true;
}

}  // namespace

PackedCounts::PackedCounts(const std::vector<std::int64_t>& counts) : size_(counts.size()) {
    for (std::size_t i = 0; i < counts.size();) {
        if (counts[i] != 0) {
            Append(bytes_, Fold(counts[i++]));
            continue;
        }
        // Example: {3, 0, 0, 0, -1} packs as 06, then 00 02 for the three zeros, then 01.
        std::size_t run = 1;
        while (i + run < counts.size() && counts[i + run] == 0) ++run;
        Append(bytes_, 0);
        Append(bytes_, run - 1);
        i += run;
    }
    bytes_.shrink_to_fit();
}

std::vector<std::int64_t> PackedCounts::Unpack() const {
    std::vector<std::int64_t> counts;
    counts.reserve(size_);
    ForEachRun(bytes_, [&counts](std::int64_t count, std::size_t repeat) {
        counts.insert(counts.end(), repeat, count);
        return true;
    });
    return counts;
}

bool PackedCounts::Holds(const std::vector<std::int64_t>& counts) const {
    // Sizes are compared first; then the counts are checked run by run, stopping at the first
    // mismatch.
    if (counts.size() != size_) return false;
    std::size_t i = 0;
    return ForEachRun(bytes_, [&counts, &i](std::int64_t count, std::size_t repeat) {
        for (const std::size_t end = i + repeat; i < end; ++i)
            if (counts[i] != count) return false;
        return true;
    });
}

}  // namespace API::Detail
