// Helpers shared by the wire-format tests: tree builders, hex, log capture,
// seeded random data and zlib streams of a chosen size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "flumen/logging/Logger.h"
#include "flumen/rpc/RecursiveAttribute.h"

namespace WireTest {

using Corvane::RPC::RecursiveAttribute;

inline RecursiveAttribute I32(std::initializer_list<std::int32_t> v) {
    return RecursiveAttribute(RecursiveAttribute::Int32List(v));
}
inline RecursiveAttribute I64(std::initializer_list<std::int64_t> v) {
    return RecursiveAttribute(RecursiveAttribute::Int64List(v));
}
inline RecursiveAttribute Dbl(std::initializer_list<double> v) {
    return RecursiveAttribute(RecursiveAttribute::DoubleList(v));
}
inline RecursiveAttribute Str(std::initializer_list<std::string> v) {
    return RecursiveAttribute(RecursiveAttribute::StringList(v));
}
inline RecursiveAttribute List(std::initializer_list<RecursiveAttribute> v) {
    return RecursiveAttribute(RecursiveAttribute::Children(v));
}

// "08 02 1a" -> the three bytes; blanks are ignored.
std::string FromHex(const std::string& hex);
std::string ToHex(const std::string& bytes);

// Deterministic pseudo-random numbers (splitmix64), the same on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform enough in [0, n) for test data; n > 0.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

std::string RandomBytes(Rng& rng, std::size_t n);

// A random tree of every kind: empty arrays, extreme and negative numbers,
// zero bytes in strings, nested LISTs up to `depth` levels.
RecursiveAttribute RandomTree(Rng& rng, int depth);

// A valid zlib stream that inflates to `mebibytes` MiB of zero bytes followed
// by `extraBytes` more zero bytes; about 1 KiB of input per MiB of output.
std::string ZeroStream(std::size_t mebibytes, std::size_t extraBytes = 0);

// The largest single allocation made through operator new since the last reset.
void ResetLargestAllocation();
std::size_t LargestAllocation();

// The most bytes held through operator new at any moment since the last
// reset, beyond what was held at the reset.
void ResetPeakAllocation();
std::size_t PeakAllocation();

}  // namespace WireTest
