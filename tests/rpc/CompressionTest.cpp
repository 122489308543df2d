// zlib compression of bodies and the bound on inflation.
#include <gtest/gtest.h>

#include <zlib.h>

#include <stdexcept>
#include <string>

#include "flumen/rpc/Compression.h"
#include "WireTestSupport.h"

using namespace Corvane::RPC;
using namespace WireTest;
using namespace std::string_literals;

namespace {

// These are the exact what() texts. The number in kTooLong is the limit that
// InflationStopsAtTheLimit asserts equal to kMaxUncompressedBytes.
const char* const kDataError = "Data error occurred during decompression.";
const char* const kTooLong = "Decompressed message exceeds maximum allowed length 104857600";

// The check passes only when Uncompress throws runtime_error with exactly this text. If it returns
// instead, the test fails and shows the first 32 bytes of the stream in hex.
void ExpectUncompressError(const std::string& stream, const char* message) {
    try {
        Uncompress(stream);
        ADD_FAILURE() << "inflated: " << ToHex(stream.substr(0, 32));
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), message);
    }
}

}  // namespace

// Empty input stays empty in both directions; it does not become a zlib stream holding nothing.
TEST(Compression, EmptyInputGivesEmptyOutput) {
    EXPECT_EQ(Compress(""), "");
    EXPECT_EQ(Uncompress(""), "");
}

TEST(Compression, RoundTrips) {
    Rng rng(7);
    std::string allBytes;
    for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<char>(i));
    const std::string cases[] = {"x", "\0\0\0"s, allBytes, std::string(1 << 20, 'a'), RandomBytes(rng, 100000)};
    for (const auto& input : cases) {
        const std::string packed = Compress(input);
        // A standard zlib stream: zlib's own one-shot inflate reads it.
        std::string check(input.size(), '\0');
        // zlib's one-shot uncompress needs its output room up front, so the buffer is sized to the
        // original input.
        uLongf length = static_cast<uLongf>(check.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(check.data()), &length,
                             reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())),
                  Z_OK);
        EXPECT_EQ(check, input);
        EXPECT_EQ(Uncompress(packed), input);
        // The pointer-range overload must give the same result as the string overload.
        EXPECT_EQ(Uncompress(packed.data(), packed.data() + packed.size()), input);
    }
}

TEST(Compression, CorruptStreamsAreDataErrors) {
    const std::string good = Compress(std::string(5000, 'q'));
    std::string badCheck = good;
    // Flipping a bit of the last byte breaks the checksum trailer, and overwriting the first byte
    // breaks the header.
    badCheck.back() ^= 1;
    std::string badHeader = good;
    badHeader[0] = 0x79;
    const struct {
        const char* name;
        std::string stream;
    } cases[] = {
        {"not zlib", "not a zlib stream"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"header only", good.substr(0, 2)},
        {"wrong checksum", badCheck},
        {"bad header", badHeader},
        {"preset dictionary wanted", FromHex("78 bb 00 00 00 01 4b 04 00")},
    };
    // Every kind of corruption, including a stream that asks for a preset dictionary, is reported
    // with the same data-error text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectUncompressError(c.stream, kDataError);
    }
}

TEST(Compression, BytesAfterTheStreamAreIgnored) {
    // As zlib's one-shot uncompress does.
    EXPECT_EQ(Uncompress(Compress("payload") + "trailing"), "payload");
}

TEST(Compression, InflationStopsAtTheLimit) {
    const std::size_t limit = 104857600;
    ASSERT_EQ(limit, kMaxUncompressedBytes);
    // The expected output is 2 MiB plus 3 zero bytes: (2 << 20) + 3 = 2097155.
    EXPECT_EQ(Uncompress(ZeroStream(2, 3)), std::string((2 << 20) + 3, '\0'));

    // Exactly 100 MiB still inflates, but one byte more is refused, so the limit itself is
    // allowed.
    const std::string exact = Uncompress(ZeroStream(100));
    EXPECT_EQ(exact.size(), limit);
    ExpectUncompressError(ZeroStream(100, 1), kTooLong);
}

TEST(Compression, AZlibBombIsRefusedWithoutAllocatingItsSize) {
    // 17 MiB of input that would inflate to 16 GiB.
    const std::string bomb = ZeroStream(16 << 10);
    // The bomb must be refused before its full size is allocated: the largest single allocation
    // has to stay below twice the limit, which is 200 MiB.
    ResetLargestAllocation();
    ExpectUncompressError(bomb, kTooLong);
    EXPECT_LT(LargestAllocation(), 2 * kMaxUncompressedBytes);
}
