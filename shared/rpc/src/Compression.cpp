/*
 * Wraps zlib. Compress makes one stream with compress2 and retries with twice the room on
 * Z_BUF_ERROR. Uncompress inflates step by step, feeding input in slices that fit zlib's uInt
 * counters and doubling its output buffer each time inflate fills it, up to kMaxUncompressedBytes
 * plus one. Every zlib failure becomes a std::runtime_error, and an empty input gives an empty
 * output both ways.
 */
#include "flumen/rpc/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Corvane::RPC {

namespace {
std::string TooLong() {
    return "Decompressed message exceeds maximum allowed length " + std::to_string(kMaxUncompressedBytes);
}
}  // namespace

std::string Compress(const std::string& bytes) {
    if (bytes.empty()) return {};
    std::string output;
    uLongf capacity = compressBound(static_cast<uLong>(bytes.size()));
    for (;;) {
        output.resize(capacity);
        uLongf length = capacity;
        const int rc = compress2(reinterpret_cast<Bytef*>(output.data()), &length,
                                 reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                                 Z_DEFAULT_COMPRESSION);
        if (rc == Z_OK) {
            output.resize(length);
            return output;
        }
        // The output did not fit: the whole compression is redone with double the room, and length
        // is reset from capacity each pass because compress2 overwrites it.
        if (rc == Z_BUF_ERROR) {
            capacity *= 2;
            continue;
        }
        if (rc == Z_MEM_ERROR) throw std::runtime_error("Memory error occurred during compression.");
        if (rc == Z_STREAM_ERROR) throw std::runtime_error("Compression failed due to invalid level parameter.");
        throw std::runtime_error("Unknown error occurred during compression. Error code: " + std::to_string(rc));
    }
}

std::string Uncompress(const char* first, const char* last) {
    if (first == last) return {};
    // Streaming inflate into a growing buffer, so that the output is bounded
    // without trusting a size from the peer. Like zlib's one-shot uncompress,
    // bytes after the end of the stream are ignored.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw std::runtime_error("Memory error occurred during decompression.");
    struct End {
        z_stream& s;
        ~End() { inflateEnd(&s); }
    } end{stream};

    // Input longer than a uInt can count is handed to inflate in slices of at most this size.
    constexpr std::size_t kChunk = std::numeric_limits<uInt>::max();
    std::size_t pending = static_cast<std::size_t>(last - first);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(first));
    // One byte beyond the limit tells an output of exactly the limit from a larger one.
    constexpr std::size_t kHardCap = kMaxUncompressedBytes + 1;
    // Example: 1000 input bytes start at 2000, and 10 bytes start at the 64-byte floor.
    std::size_t capacity = std::min(kHardCap, std::max<std::size_t>(pending * 2, 64));
    std::string output;
    for (;;) {
        // A new slice is given only once inflate has used up the last one.
        if (stream.avail_in == 0 && pending > 0) {
            stream.avail_in = static_cast<uInt>(std::min(pending, kChunk));
            pending -= stream.avail_in;
        }
        output.resize(capacity);
        // Set again each pass because resize may move the buffer; total_out counts what is already
        // written.
        stream.next_out = reinterpret_cast<Bytef*>(output.data() + stream.total_out);
        stream.avail_out = static_cast<uInt>(capacity - stream.total_out);
        const int rc = inflate(&stream, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            // The buffer may be kHardCap long, so a finished stream can still be one byte over.
            if (stream.total_out > kMaxUncompressedBytes) throw std::runtime_error(TooLong());
            output.resize(stream.total_out);
            return output;
        }
        if (rc == Z_MEM_ERROR) throw std::runtime_error("Memory error occurred during decompression.");
        if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT) throw std::runtime_error("Data error occurred during decompression.");
        // No progress with output room left: the input ended inside the stream.
        if (rc == Z_BUF_ERROR && stream.avail_out != 0 && stream.avail_in == 0 && pending == 0)
            throw std::runtime_error("Data error occurred during decompression.");
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            throw std::runtime_error("Unknown error occurred during decompression. Error code: " + std::to_string(rc));
        // A full buffer means more output may follow. Doubling, e.g. 64 to 128, stops at kHardCap,
        // and a full buffer of that size is already past the limit.
        if (stream.avail_out == 0) {
            if (capacity >= kHardCap) throw std::runtime_error(TooLong());
            capacity = std::min(kHardCap, capacity * 2);
        }
    }
}

std::string Uncompress(const std::string& bytes) { return Uncompress(bytes.data(), bytes.data() + bytes.size()); }

}  // namespace Corvane::RPC
