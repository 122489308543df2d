/*
 * Supplies the wire tests with hex conversion, a seeded splitmix generator and random trees drawn
 * from it, zlib streams of zeros built without compressing the whole output, and counters of heap
 * use. Generated data depends on the exact order of calls to Rng, so reordering the draws in
 * RandomTree or its helpers changes every tree a given seed yields. ZeroStream reuses one cached
 * byte-aligned deflate run per MiB, then appends stored blocks and an Adler-32 it computes
 * arithmetically. The replaced global operator new and delete route every allocation through
 * Allocate and Release, which keep the atomic counters that the Reset and query functions read.
 */
#include "WireTestSupport.h"

#include <zlib.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>

namespace WireTest {

std::string FromHex(const std::string& hex) {
    std::string bytes;
    // -1 means no digit is waiting for its partner; otherwise it holds the high nibble of the byte
    // being built.
    int high = -1;
    for (char c : hex) {
        // Blanks are skipped anywhere, even between the two digits of one byte, so "0 8" gives the
        // byte 0x08.
        if (c == ' ') continue;
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) throw std::invalid_argument("not a hex digit: " + hex);
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    // A digit left over means an odd count of hex digits.
    if (high >= 0) throw std::invalid_argument("odd number of hex digits: " + hex);
    return bytes;
}

std::string ToHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        // Lowercase pairs separated by single blanks, the form FromHex reads back; an empty input
        // gives an empty string.
        if (!hex.empty()) hex.push_back(' ');
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::string RandomBytes(Rng& rng, std::size_t n) {
    std::string bytes(n, '\0');
    // One next() per eight bytes, its lowest byte first; a final partial group uses only the low
    // bytes of its value.
    for (std::size_t i = 0; i < n; i += 8) {
        std::uint64_t v = rng.next();
        for (std::size_t j = i; j < n && j < i + 8; ++j, v >>= 8) bytes[j] = static_cast<char>(v & 0xff);
    }
    return bytes;
}

namespace {

template <class T>
T RandomInteger(Rng& rng) {
    // 30% of draws are 0, 1, -1 or the type's extremes.
    static const T extremes[] = {0, 1, -1, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
    if (rng.chance(30)) return extremes[rng.below(5)];
    // Half of the rest fall in [-1000, 999]: below(2000) gives 0..1999, then 1000 is subtracted.
    if (rng.chance(50)) return static_cast<T>(static_cast<std::int64_t>(rng.below(2000)) - 1000);
    // The rest keep only the bits of the raw 64-bit value that fit T.
    return static_cast<T>(rng.next());
}

double RandomDouble(Rng& rng) {
    static const double specials[] = {0.0,
                                      -0.0,
                                      1.0,
                                      -1.5,
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::lowest(),
                                      std::numeric_limits<double>::min(),
                                      std::numeric_limits<double>::denorm_min(),
                                      0.1};
    // 40% of draws come from the specials, which hold signed zeros, infinities, the extremes and
    // the smallest subnormal but no NaN.
    if (rng.chance(40)) return specials[rng.below(std::size(specials))];
    // Otherwise a multiple of 1/1024 in [-1000000/1024, 1000000/1024], about ±976.6.
    return (static_cast<double>(rng.next() % 2000001) - 1000000.0) / 1024.0;
}

}  // namespace

RecursiveAttribute RandomTree(Rng& rng, int depth) {
    // 15% of nodes get no elements, the rest 1 to 6; this draw comes before the kind is chosen.
    const std::size_t count = rng.chance(15) ? 0 : rng.below(6) + 1;
    // Only below(5) can reach the LIST case, so at depth 0 every node is a leaf and a tree has at
    // most `depth` LIST levels.
    switch (rng.below(depth > 0 ? 5 : 4)) {
        case 0: {
            RecursiveAttribute::Int32List v;
            for (std::size_t i = 0; i < count; ++i) v.push_back(RandomInteger<std::int32_t>(rng));
            return RecursiveAttribute(std::move(v));
        }
        case 1: {
            RecursiveAttribute::Int64List v;
            for (std::size_t i = 0; i < count; ++i) v.push_back(RandomInteger<std::int64_t>(rng));
            return RecursiveAttribute(std::move(v));
        }
        case 2: {
            RecursiveAttribute::DoubleList v;
            for (std::size_t i = 0; i < count; ++i) v.push_back(RandomDouble(rng));
            return RecursiveAttribute(std::move(v));
        }
        case 3: {
            RecursiveAttribute::StringList v;
            for (std::size_t i = 0; i < count; ++i) {
                // Strings are 0 to 11 bytes; half of the non-empty ones get a zero byte at a
                // random position.
                std::string s = RandomBytes(rng, rng.below(12));
                if (!s.empty() && rng.chance(50)) s[rng.below(s.size())] = '\0';
                v.push_back(std::move(s));
            }
            return RecursiveAttribute(std::move(v));
        }
        default: {
            RecursiveAttribute::Children v;
            // Each child is drawn with one level less.
            for (std::size_t i = 0; i < count; ++i) v.push_back(RandomTree(rng, depth - 1));
            return RecursiveAttribute(std::move(v));
        }
    }
}

namespace {

// The deflate blocks of one MiB of zeros after a full flush: the same bytes
// every time, byte-aligned and independent of what came before.
const std::string& ZeroMebibyteBlocks() {
    // Built once, on first use, and kept for the process.
    static const std::string blocks = [] {
        const std::string zeros(1 << 20, '\0');
        z_stream stream{};
        // Both compressions go through this one stream, so the second starts after the first's
        // full flush.
        if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit");
        std::string out[2];
        for (auto& part : out) {
            // Large enough that one deflate call consumes the whole MiB; the avail_in check throws
            // if it does not.
            std::string buffer(compressBound(zeros.size()) + 64, '\0');
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
            stream.avail_in = static_cast<uInt>(zeros.size());
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = static_cast<uInt>(buffer.size());
            // Z_FULL_FLUSH ends the output on a byte boundary and drops the history, so the second
            // run repeats regardless of what came before.
            if (deflate(&stream, Z_FULL_FLUSH) != Z_OK || stream.avail_in != 0) throw std::runtime_error("deflate");
            // Keeps only the bytes deflate wrote.
            part = buffer.substr(0, buffer.size() - stream.avail_out);
        }
        // The stream is ended only on success; a throw above leaves it open.
        deflateEnd(&stream);
        return out[1];  // out[0] also carries the stream header
    }();
    return blocks;
}

}  // namespace

std::string ZeroStream(std::size_t mebibytes, std::size_t extraBytes) {
    const std::string& blocks = ZeroMebibyteBlocks();
    // The zlib header, written by hand since the cached blocks leave it out.
    std::string stream = "\x78\x9c";
    stream.reserve(2 + mebibytes * blocks.size() + extraBytes + 16);
    // Concatenates the cached runs, each inflating to one MiB of zeros.
    for (std::size_t i = 0; i < mebibytes; ++i) stream += blocks;
    // Adler-32 of n zero bytes: the byte sum stays 1, the running sum is n.
    const std::uint64_t total = static_cast<std::uint64_t>(mebibytes) * (1 << 20) + extraBytes;
    // The running sum goes in the high 16 bits and the byte sum of 1 in the low 16; for one MiB,
    // 1048576 % 65521 = 240, so adler = (240 << 16) | 1.
    const std::uint32_t adler = static_cast<std::uint32_t>(((total % 65521) << 16) | 1);
    while (extraBytes > 0) {
        // A stored block of up to 65535 zero bytes.
        const std::size_t n = std::min<std::size_t>(extraBytes, 65535);
        // A header byte 0 marks a stored block that is not the last one.
        stream.push_back('\0');
        // The length in two little-endian bytes, then its one's complement; for n = 10 the four
        // bytes are 0a 00 f5 ff.
        stream.push_back(static_cast<char>(n & 0xff));
        stream.push_back(static_cast<char>(n >> 8));
        stream.push_back(static_cast<char>(~n & 0xff));
        stream.push_back(static_cast<char>((~n >> 8) & 0xff));
        stream.append(n, '\0');
        extraBytes -= n;
    }
    stream += std::string("\x01\x00\x00\xff\xff", 5);  // final, empty stored block
    // The checksum closes the stream, most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<char>((adler >> shift) & 0xff));
    return stream;
}

namespace {
// Largest single request seen since the last ResetLargestAllocation.
std::atomic<std::size_t> largestAllocation{0};
// Bytes currently held through operator new, as counted by Allocate and Release.
std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakHeldBytes{0};
// Baseline for PeakAllocation, taken at ResetPeakAllocation.
std::atomic<std::size_t> heldAtReset{0};

// Each block carries its size in front, so that a release without a size
// still knows what it gives back.
constexpr std::size_t kPrefix = alignof(std::max_align_t);

// Lock-free maximum: retries the exchange until the mark already holds a larger value or this one
// is stored; a failed exchange refreshes `seen`.
void Raise(std::atomic<std::size_t>& mark, std::size_t value) {
    std::size_t seen = mark.load(std::memory_order_relaxed);
    while (value > seen && !mark.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

}  // namespace

void ResetLargestAllocation() { largestAllocation = 0; }
std::size_t LargestAllocation() { return largestAllocation; }

void ResetPeakAllocation() {
    heldAtReset = heldBytes.load();
    // Starts the peak at what is held now, so PeakAllocation counts only growth beyond it.
    peakHeldBytes = heldAtReset.load();
}
std::size_t PeakAllocation() { return peakHeldBytes - heldAtReset; }

namespace {

void* Allocate(std::size_t size) {
    Raise(largestAllocation, size);
    // The held total and its peak are raised before malloc, so the peak includes the request even
    // when malloc fails.
    Raise(peakHeldBytes, heldBytes.fetch_add(size, std::memory_order_relaxed) + size);
    // The prefix keeps the returned pointer at the alignment malloc guarantees and holds the size
    // that Release subtracts.
    if (auto* block = static_cast<char*>(std::malloc(kPrefix + size))) {
        *reinterpret_cast<std::size_t*>(block) = size;
        return block + kPrefix;
    }
    // A failed malloc takes the size back off the held total before throwing bad_alloc, the
    // behaviour operator new must have.
    heldBytes.fetch_sub(size, std::memory_order_relaxed);
    throw std::bad_alloc();
}

void Release(void* p) noexcept {
    // Deleting null must do nothing.
    if (p == nullptr) return;
    char* block = static_cast<char*>(p) - kPrefix;
    heldBytes.fetch_sub(*reinterpret_cast<std::size_t*>(block), std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

}  // namespace WireTest

// Counts what operator new hands out, so that tests can show what hostile
// input makes the code allocate.
void* operator new(std::size_t size) { return WireTest::Allocate(size); }
// Array forms share the same counters and prefix.
void* operator new[](std::size_t size) { return WireTest::Allocate(size); }
void operator delete(void* p) noexcept { WireTest::Release(p); }
void operator delete[](void* p) noexcept { WireTest::Release(p); }
// The sized forms ignore the size passed and read the one stored in the prefix.
void operator delete(void* p, std::size_t) noexcept { WireTest::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { WireTest::Release(p); }
