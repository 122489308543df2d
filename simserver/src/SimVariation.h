// How the stand-in varies what a stream sends, in closed form: the sizes of
// one frame's copies (growing or pseudo-random, SimSizes) and the send times
// of a run's frames (a fixed gap, bursts, or normally spread gaps, SimTiming).
// Every variation is deterministic: the same settings give the same traffic.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace Flumen::Sim {

// The sizes of the copies of one frame: copy c (counted from the stream's
// start) has `sizeOf(c)` bytes.
struct SimSizes {
    enum class Kind { Fixed, Growing, Random };
    Kind kind = Kind::Fixed;
    // Fixed: minimum is the size. Growing: the size starts at minimum and grows
    // by step after every `iteration` copies, starting again at the minimum
    // once it would pass the maximum. Random: each size between minimum and
    // maximum once per round of (maximum - minimum + 1) copies, in an order
    // drawn from `seed`.
    std::int64_t minimum = 0, maximum = 0, step = 1, iteration = 1;
    std::uint64_t seed = 0;

    static SimSizes fixed(std::int64_t size) { return {Kind::Fixed, size, size, 1, 1, 0}; }

    std::int64_t sizeOf(std::int64_t copy) const;
    // Copies [from, to): their bytes, smallest and largest size, and the
    // number of copies of each size (added to `perSize` when given).
    struct Sum {
        __int128 bytes = 0;
        std::int64_t smallest = 0, largest = 0;
    };
    Sum sum(std::int64_t from, std::int64_t to) const;
    void countPerSize(std::int64_t from, std::int64_t to, std::map<std::int32_t, std::int64_t>& perSize) const;

private:
    // The number of distinct sizes and the copies after which they repeat.
    std::int64_t sizes() const;
    std::int64_t period() const;
    // Random: the size index of copy c, and the copy of a size index within a round.
    std::int64_t randomIndex(std::int64_t copy) const;
    std::int64_t randomCopyOf(std::int64_t index) const;
    std::int64_t multiplier() const;
    __int128 bytesBefore(std::int64_t copies) const;
};

// When the frames of a run go out, relative to the run's first frame.
struct SimTiming {
    enum class Kind { Fixed, Bursts, Normal };
    Kind kind = Kind::Fixed;
    std::int64_t gap = 0;
    // Bursts: `burstSize` frames `gap` apart, the next burst `interBurstGap`
    // after the last frame of one.
    std::int64_t burstSize = 1, interBurstGap = 0;
    // Normal: frame j goes out at j * gap plus an offset drawn from a normal
    // distribution of this variance (ns squared), kept within half a gap so
    // the order stays; the first frame goes out on time.
    std::int64_t variance = 0;
    std::uint64_t seed = 0;

    __int128 offsetOf(std::int64_t j) const;
    // The number of frames j < total with offsetOf(j) <= d.
    std::int64_t sentBy(__int128 d, std::int64_t total) const;
};

}  // namespace Flumen::Sim
