/*
 * Computes, in closed form, the size of any copy of a frame and the send time of any frame of a
 * run, and also totals over ranges of copies. SimSizes finds the number of distinct sizes and
 * their period. It counts whole periods by arithmetic and adds a partial tail. Random sizes follow
 * a per-round affine permutation whose inverse gives counts per size without a scan. SimTiming
 * maps a frame index to its offset and also counts the frames sent by a given time. Seeded draws
 * come from Mix, so equal seeds give equal traffic.
 */
#include "SimVariation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Flumen::Sim {

namespace {

using Wide = __int128;

// A well-mixed 64-bit value of two inputs (splitmix64).
std::uint64_t Mix(std::uint64_t seed, std::uint64_t value) {
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL * (value + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// FloorDiv rounds toward minus infinity where / truncates: FloorDiv(-7, 2) is -3 - 1 = -4. Mod
// needs m > 0 and returns [0, m), so Mod(-1, 4) is 3.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
std::int64_t Mod(std::int64_t a, std::int64_t m) { return ((a % m) + m) % m; }

// The inverse of a modulo m (a and m coprime).
std::int64_t Inverse(std::int64_t a, std::int64_t m) {
    // Extended Euclid keeping only the coefficient of a: Inverse(3, 7) ends with t = -2 and
    // returns 5, since 3 * 5 = 15 = 2 * 7 + 1.
    std::int64_t t = 0, newT = 1, r = m, newR = Mod(a, m);
    while (newR != 0) {
        const std::int64_t q = r / newR;
        t = std::exchange(newT, t - q * newT);
        r = std::exchange(newR, r - q * newR);
    }
    return Mod(t, m);
}

}  // namespace

std::int64_t SimSizes::sizes() const {
    switch (kind) {
        case Kind::Fixed:
            return 1;
        case Kind::Growing:
            return (maximum - minimum) / step + 1;
        case Kind::Random:
            return maximum - minimum + 1;
    }
    return 1;
}

// Growing holds each size for iteration copies. Minimum 64, maximum 100, step 10 gives 4 sizes;
// with iteration 2, the period is 8.
std::int64_t SimSizes::period() const { return kind == Kind::Growing ? sizes() * iteration : sizes(); }

std::int64_t SimSizes::multiplier() const {
    const std::int64_t m = sizes();
    if (m == 1) return 1;
    // The start is moved up until it is coprime with m, so (a * c + offset) mod m visits each
    // index once per round.
    std::int64_t a = static_cast<std::int64_t>(Mix(seed, 1) % static_cast<std::uint64_t>(m));
    while (std::gcd(a, m) != 1) a = (a + 1) % m;
    return a;
}

std::int64_t SimSizes::randomIndex(std::int64_t copy) const {
    const std::int64_t m = sizes();
    const std::int64_t offset = static_cast<std::int64_t>(Mix(seed, 2) % static_cast<std::uint64_t>(m));
    return static_cast<std::int64_t>((static_cast<Wide>(multiplier()) * Mod(copy, m) + offset) % m);
}

std::int64_t SimSizes::randomCopyOf(std::int64_t index) const {
    const std::int64_t m = sizes();
    const std::int64_t offset = static_cast<std::int64_t>(Mix(seed, 2) % static_cast<std::uint64_t>(m));
    // Undoes randomIndex: with m = 5, a = 3, offset 1, copy 2 has index 2, and Inverse(3, 5) = 2
    // times (2 - 1) gives copy 2 back.
    return static_cast<std::int64_t>(static_cast<Wide>(Inverse(multiplier(), m)) * Mod(index - offset, m) % m);
}

std::int64_t SimSizes::sizeOf(std::int64_t copy) const {
    switch (kind) {
        case Kind::Fixed:
            return minimum;
        case Kind::Growing:
            // With minimum 64, step 10, iteration 2 and 4 sizes, copy 5 falls in block 2 and has
            // 84 bytes.
            return minimum + Mod(FloorDiv(copy, iteration), sizes()) * step;
        case Kind::Random:
            return minimum + randomIndex(copy);
    }
    return minimum;
}

Wide SimSizes::bytesBefore(std::int64_t copies) const {
    const std::int64_t n = sizes();
    const Wide perPeriod = static_cast<Wide>(n) * minimum +
                           static_cast<Wide>(kind == Kind::Growing ? step : 1) * n * (n - 1) / 2;
    switch (kind) {
        case Kind::Fixed:
            return static_cast<Wide>(copies) * minimum;
        case Kind::Growing: {
            // Whole periods hold each size iteration times, then come full blocks and rest %
            // iteration copies of the next size. For 11 copies of the example above: 632 + 128 +
            // 74 = 834.
            const std::int64_t rest = copies % period();
            const std::int64_t blocks = rest / iteration;
            return static_cast<Wide>(copies / period()) * perPeriod * iteration +
                   static_cast<Wide>(iteration) * (static_cast<Wide>(blocks) * minimum +
                                                    static_cast<Wide>(step) * blocks * (blocks - 1) / 2) +
                   static_cast<Wide>(rest % iteration) * (minimum + static_cast<Wide>(blocks) * step);
        }
        case Kind::Random: {
            Wide partial = 0;
            // Every round holds each size once; only the last partial round is summed copy by
            // copy.
            for (std::int64_t c = 0; c < copies % n; ++c) partial += sizeOf(c);
            return static_cast<Wide>(copies / n) * perPeriod + partial;
        }
    }
    return 0;
}

SimSizes::Sum SimSizes::sum(std::int64_t from, std::int64_t to) const {
    Sum result;
    result.bytes = bytesBefore(to) - bytesBefore(from);
    // For Growing, the largest size reached is the last step at or below maximum, which can be
    // below maximum itself.
    const std::int64_t largestSize = kind == Kind::Growing ? minimum + (sizes() - 1) * step : maximum;
    if (kind == Kind::Fixed) {
        result.smallest = result.largest = minimum;
    } else if (to - from >= period()) {
        result.smallest = minimum;
        result.largest = largestSize;
    } else if (kind == Kind::Growing) {
        const std::int64_t first = sizeOf(from), last = sizeOf(to - 1);
        // Within one period the sizes rise, except where they start again.
        const bool wraps = last < first || (last == first && to - from > iteration);
        result.smallest = wraps ? minimum : first;
        result.largest = wraps ? largestSize : last;
    } else {
        result.smallest = result.largest = sizeOf(from);
        for (std::int64_t c = from + 1; c < to; ++c) {
            result.smallest = std::min(result.smallest, sizeOf(c));
            result.largest = std::max(result.largest, sizeOf(c));
        }
    }
    return result;
}

void SimSizes::countPerSize(std::int64_t from, std::int64_t to, std::map<std::int32_t, std::int64_t>& perSize) const {
    if (to <= from) return;
    const std::int64_t n = sizes();
    for (std::int64_t index = 0; index < n; ++index) {
        // The copies before c of size index `index`.
        auto before = [&](std::int64_t c) -> std::int64_t {
            if (kind == Kind::Fixed) return c;
            if (kind == Kind::Growing)
                return c / period() * iteration + std::clamp<std::int64_t>(c % period() - index * iteration, 0, iteration);
            // Each round has one copy of the index, at randomCopyOf(index), counted when it comes
            // before c % n.
            return c / n + (randomCopyOf(index) < c % n ? 1 : 0);
        };
        const std::int64_t count = before(to) - before(from);
        // Only sizes that occur are touched, and counts add to existing entries, so several calls
        // can fill one map.
        if (count == 0) continue;
        const std::int64_t size = kind == Kind::Growing ? minimum + index * step : minimum + index;
        perSize[static_cast<std::int32_t>(size)] += count;
    }
}

Wide SimTiming::offsetOf(std::int64_t j) const {
    switch (kind) {
        case Kind::Fixed:
            return static_cast<Wide>(j) * gap;
        case Kind::Bursts: {
            // Burst size 3, gap 10, inter-burst gap 50 gives a period of 70, so frame 4 goes out
            // at 70 + 10 = 80.
            const Wide period = static_cast<Wide>(burstSize - 1) * gap + interBurstGap;
            return static_cast<Wide>(j / burstSize) * period + static_cast<Wide>(j % burstSize) * gap;
        }
        case Kind::Normal: {
            if (j == 0 || gap < 2) return static_cast<Wide>(j) * gap;
            // Box-Muller from two uniform draws of (0, 1].
            const double u1 = (static_cast<double>(Mix(seed, 2 * j) >> 11) + 1) / 9007199254740992.0;
            const double u2 = static_cast<double>(Mix(seed, 2 * j + 1) >> 11) / 9007199254740992.0;
            const double z = std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.141592653589793 * u2);
            // Integer halving keeps offsets under half a gap: gap 10 gives 4, so neighbours stay
            // at least 2 apart and in order.
            const double limit = static_cast<double>((gap - 1) / 2);
            const double offset = std::clamp(z * std::sqrt(static_cast<double>(std::max<std::int64_t>(variance, 0))),
                                             -limit, limit);
            return static_cast<Wide>(j) * gap + static_cast<Wide>(std::llround(offset));
        }
    }
    return 0;
}

std::int64_t SimTiming::sentBy(Wide d, std::int64_t total) const {
    if (d < 0 || total <= 0) return 0;
    switch (kind) {
        case Kind::Fixed:
            return gap == 0 ? total : static_cast<std::int64_t>(std::min<Wide>(d / gap + 1, total));
        case Kind::Bursts: {
            const Wide period = static_cast<Wide>(burstSize - 1) * gap + interBurstGap;
            if (period == 0) return total;
            // Frames of the current burst out by d % period, capped during the pause. With the
            // bursts above and d = 95: 3 + min(3, 3) = 6.
            const Wide within = gap == 0 ? burstSize : std::min<Wide>(burstSize, (d % period) / gap + 1);
            return static_cast<std::int64_t>(std::min<Wide>(d / period * burstSize + within, total));
        }
        case Kind::Normal: {
            if (gap == 0) return total;
            // Offsets stay within half a gap: only the neighbours of d / gap can be the last one sent.
            const Wide guess = d / gap + 1;
            for (Wide j = std::min<Wide>(guess, total - 1); j >= 0 && j >= guess - 2; --j)
                if (offsetOf(static_cast<std::int64_t>(j)) <= d) return static_cast<std::int64_t>(j + 1);
            return static_cast<std::int64_t>(std::min<Wide>(std::max<Wide>(guess - 2, 0), total));
        }
    }
    return 0;
}

}  // namespace Flumen::Sim
