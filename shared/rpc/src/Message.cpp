/*
 * Builds outgoing frames and checks incoming ones in one string holding the header and then the
 * body. A sent frame is finished by the constructor: optional compression, length check, then the
 * header with a fresh id. A received frame goes through reset_for_header, a 12-byte read,
 * decode_header, repeated next_body_span reads until it returns empty, and then decode_body.
 */
#include "flumen/rpc/Message.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>

#include "flumen/rpc/Compression.h"
#include "flumen/logging/Logger.h"

namespace Corvane::RPC::MessageProtocol {

namespace {

// Big-endian: bytes 00 00 01 02 give 258.
std::uint32_t ReadU32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]);
}

void WriteU32(char* p, std::uint32_t v) {
    p[0] = static_cast<char>(v >> 24);
    p[1] = static_cast<char>(v >> 16);
    p[2] = static_cast<char>(v >> 8);
    p[3] = static_cast<char>(v);
}

}  // namespace

std::uint32_t Message::get_unique_id() {
    static std::atomic<std::uint32_t> id{0};
    return id.fetch_add(1, std::memory_order_acq_rel);
}

Message::Message() : buffer_(kHeaderSize, '\0') {}

Message::Message(std::string body) {
    std::uint8_t flags = 0;
    // Compression is tried only from 10000 bytes, and kept only when strictly shorter; otherwise
    // the flag stays 0.
    if (body.size() >= kCompressionThreshold) {
        std::string compressed = Compress(body);
        if (compressed.size() < body.size()) {
            body.swap(compressed);
            flags = kCompressedFlag;
        }
    }
    // Checked after compression, so the limit applies to the bytes that are sent.
    if (body.size() > kMaxBodyLength) throw std::runtime_error("Message is too long: " + std::to_string(body.size()));
    buffer_.reserve(kHeaderSize + body.size());
    // Zero-filling the header leaves the option bytes 2 and 3 at 0, which decode_header demands.
    buffer_.assign(kHeaderSize, '\0');
    buffer_.append(body);
    buffer_[0] = static_cast<char>(kVersion);
    buffer_[1] = static_cast<char>(flags);
    WriteU32(buffer_.data() + 4, get_unique_id());
    // The length includes the header: a 100-byte body gives 112.
    WriteU32(buffer_.data() + 8, static_cast<std::uint32_t>(buffer_.size()));
}

std::uint32_t Message::id() const { return ReadU32(buffer_.data() + 4); }
void Message::set_id(std::uint32_t id) { WriteU32(buffer_.data() + 4, id); }
std::uint32_t Message::total_length() const { return ReadU32(buffer_.data() + 8); }
std::uint8_t Message::flags() const { return static_cast<std::uint8_t>(buffer_[1]); }
bool Message::compressed() const { return (flags() & kCompressedFlag) != 0; }

void Message::reset_for_header() { buffer_.assign(kHeaderSize, '\0'); }

bool Message::decode_header() {
    const auto version = static_cast<std::uint8_t>(buffer_[0]);
    if (version != kVersion) {
        FLUMEN_LOG(ERROR) << "RPC Error: unsupported version: " << unsigned(version);
        return false;
    }
    if (buffer_[2] != 0 || buffer_[3] != 0) {
        FLUMEN_LOG(ERROR) << "RPC Error: Unsupported Message options detected.";
        return false;
    }
    const std::uint32_t length = total_length();
    if (length > kMaxTotalLength) {
        FLUMEN_LOG(ERROR) << "RPC Error: Message exceeds maximum allowed length " << length << "/" << kMaxBodyLength;
        return false;
    }
    // A length below 12 would announce less than the header already read.
    if (length < kHeaderSize) {
        FLUMEN_LOG(ERROR) << "RPC Error: Message is shorter than its header: " << length;
        return false;
    }
    // Trims to the header, so next_body_span counts the body from zero.
    buffer_.resize(kHeaderSize);
    return true;
}

std::span<char> Message::next_body_span() {
    const std::size_t total = total_length();
    const std::size_t have = buffer_.size();
    if (have >= total) return {};
    // For a 200000-byte body the steps are 65536, 65536, then min(68928, 131072) = 68928.
    const std::size_t step = std::min(total - have, std::max(kFirstBodyStep, have - kHeaderSize));
    buffer_.resize(have + step);
    return {buffer_.data() + have, step};
}

bool Message::decode_body() {
    if (!compressed()) return true;
    try {
        std::string plain = Uncompress(buffer_.data() + kHeaderSize, buffer_.data() + buffer_.size());
        buffer_.resize(kHeaderSize);
        buffer_.append(plain);
        // The compressed flag is cleared so that a second call does nothing.
        buffer_[1] = static_cast<char>(flags() & ~kCompressedFlag);
        return true;
    } catch (const std::exception& e) {
        FLUMEN_LOG(CRITICAL) << "RPC Error: Message decompression failed. Reason: " << e.what();
    } catch (...) {
        FLUMEN_LOG(CRITICAL) << "RPC Error: Message decompression failed. Reason: unknown error";
    }
    return false;
}

}  // namespace Corvane::RPC::MessageProtocol
