// One frame of the wire protocol: a 12-byte header and a body, in one buffer.
//
//   offset 0  version (1)
//          1  flags (bit 0: body is zlib-compressed)
//          2  options (0), 16 bits
//          4  message id, 32 bits
//          8  total length including the header, 32 bits
// Multi-byte fields are big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Corvane::RPC::MessageProtocol {

class Message {
public:
    static constexpr std::size_t kHeaderSize = 12;
    static constexpr std::uint8_t kVersion = 1;
    static constexpr std::uint8_t kCompressedFlag = 1;
    static constexpr std::size_t kCompressionThreshold = 10000;
    static constexpr std::uint32_t kMaxTotalLength = 104857600;
    static constexpr std::uint32_t kMaxBodyLength = kMaxTotalLength - kHeaderSize;
    static constexpr std::size_t kFirstBodyStep = 65536;

    // An empty receive buffer of header size.
    Message();
    // A complete frame: compresses a large body when that makes it shorter,
    // draws the next message id, writes the header. Throws std::runtime_error
    // "Message is too long: <n>" (before an id is drawn) for an over-long body.
    explicit Message(std::string body);

    // The process-wide message-id counter: returns the current value and
    // advances it by one, atomically; wraps at 2^32.
    static std::uint32_t get_unique_id();

    // Checks a received header in bytes 0..11. Logs the reason and returns
    // false when it must be refused; otherwise the body is read next, through
    // next_body_span().
    bool decode_header();
    // The part of the buffer that the next read of the body fills, empty once
    // the whole announced body is in. The buffer grows with the bytes that
    // arrive (doubling from 64 KiB), so a header that announces a large body
    // commits no memory before its bytes come.
    std::span<char> next_body_span();
    // Inflates a compressed body in place. Logs and returns false on failure.
    bool decode_body();

    std::uint32_t id() const;
    void set_id(std::uint32_t id);
    std::uint32_t total_length() const;
    std::uint8_t flags() const;
    bool compressed() const;

    char* data() { return buffer_.data(); }
    const char* data() const { return buffer_.data(); }
    std::size_t size() const { return buffer_.size(); }
    char* body_data() { return buffer_.data() + kHeaderSize; }
    std::size_t body_size() const { return buffer_.size() - kHeaderSize; }
    std::string_view body() const { return std::string_view(buffer_).substr(kHeaderSize); }
    // Clears the buffer back to a header-sized one, ready for the next header.
    void reset_for_header();

private:
    std::string buffer_;
};

}  // namespace Corvane::RPC::MessageProtocol
