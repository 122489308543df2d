// Writing message bodies, one PbMessage in the protobuf wire format, straight
// from the values: the bytes that the protobuf runtime writes for the same
// message (fields in number order, `type` first, packed arrays, empty arrays
// left out), without building message objects on the way.
//
// A WireWriter writes one node (one message) at a time: a value tree, an
// array of numbers or texts, or a LIST whose children are written in turn:
//
//   writer.list([&] {
//       writer.item([&] { writer.int32s(&code, 1); });
//       writer.item([&] { writer.tree(value); });
//   });
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "flumen/rpc/RecursiveAttribute.h"

namespace Corvane::RPC {

class WireWriter {
public:
    WireWriter() { out_.resize(256); }

    // The body written so far; the writer is empty afterwards.
    std::string take() {
        out_.resize(used_);
        used_ = 0;
        return std::move(out_);
    }

    // ---- one node each ------------------------------------------------------
    void tree(const RecursiveAttribute& tree);
    void int32s(const std::int32_t* values, std::size_t count) {
        int32s(count, [values](std::size_t i) { return values[i]; });
    }
    void int64s(const std::int64_t* values, std::size_t count) {
        int64s(count, [values](std::size_t i) { return values[i]; });
    }
    // An INT32 or INT64 node of `count` elements, element i being `element(i)`
    // converted to the node's element type.
    template <class Element>
    void int32s(std::size_t count, Element&& element) {
        varints(RecursiveAttribute::Kind::INT32, count, [&](std::size_t i) { return static_cast<std::int32_t>(element(i)); });
    }
    template <class Element>
    void int64s(std::size_t count, Element&& element) {
        varints(RecursiveAttribute::Kind::INT64, count, [&](std::size_t i) { return static_cast<std::int64_t>(element(i)); });
    }

    void doubles(const double* values, std::size_t count) {
        doubles(count, [values](std::size_t i) { return values[i]; });
    }
    template <class Element>
    void doubles(std::size_t count, Element&& element) {
        type(RecursiveAttribute::Kind::DOUBLE);
        if (count == 0) return;
        delimited(kDoubleKey, [&] {
            char* p = room(count * 8);
            for (std::size_t i = 0; i < count; ++i) {
                std::uint64_t bits = std::bit_cast<std::uint64_t>(static_cast<double>(element(i)));
                for (int b = 0; b < 8; ++b, bits >>= 8) *p++ = static_cast<char>(bits & 0xff);
            }
            used_ = static_cast<std::size_t>(p - out_.data());
        });
    }
    // A STRING node of the texts (anything convertible to std::string_view).
    template <class Texts>
    void strings(const Texts& texts) {
        type(RecursiveAttribute::Kind::STRING);
        for (const auto& text : texts) stringElement(text);
    }
    // A LIST node: `children` writes each child through item().
    template <class F>
    void list(F&& children) {
        type(RecursiveAttribute::Kind::LIST);
        children();
    }
    // One child of the LIST being written: `node` writes exactly one node.
    template <class F>
    void item(F&& node) {
        delimited(kListKey, node);
    }
    // A node that is already a body of its own.
    void encoded(std::string_view body) { append(body.data(), body.size()); }

private:
    // Field keys of PbMessage: field number << 3 | wire type.
    static constexpr char kTypeKey = 0x08;
    static constexpr char kListKey = 0x12;
    static constexpr char kInt32Key = 0x1A;
    static constexpr char kInt64Key = 0x22;
    static constexpr char kDoubleKey = 0x2A;
    static constexpr char kStringKey = 0x32;
    static constexpr std::size_t kMaxVarint = 10;

    static std::size_t varintSize(std::uint64_t v) {
        std::size_t size = 1;
        for (; v >= 0x80; v >>= 7) ++size;
        return size;
    }
    static char* writeVarint(char* out, std::uint64_t v) {
        for (; v >= 0x80; v >>= 7) *out++ = static_cast<char>((v & 0x7f) | 0x80);
        *out++ = static_cast<char>(v);
        return out;
    }

    // A pointer to at least `n` writable bytes at the end of what is written.
    char* room(std::size_t n) {
        if (used_ + n > out_.size()) out_.resize(std::max(out_.size() * 2, used_ + n));
        return out_.data() + used_;
    }
    void append(const char* data, std::size_t size) {
        if (size == 0) return;
        std::memcpy(room(size), data, size);
        used_ += size;
    }
    void type(RecursiveAttribute::Kind kind) {
        char* p = room(2);
        p[0] = kTypeKey;
        p[1] = static_cast<char>(kind);
        used_ += 2;
    }
    void stringElement(std::string_view text) {
        char* p = room(1 + kMaxVarint + text.size());
        *p = kStringKey;
        p = writeVarint(p + 1, text.size());
        // An empty text may have no data at all (the bytes of an empty list).
        if (!text.empty()) std::memcpy(p, text.data(), text.size());
        used_ = static_cast<std::size_t>(p - out_.data()) + text.size();
    }

    // A length-delimited run gets one byte for its length before its content
    // is written, which holds every length below 128 (nearly every node); a
    // longer run moves its content up to make room.
    template <class Write>
    void delimited(char key, Write&& write) {
        char* p = room(2);
        p[0] = key;
        const std::size_t lengthAt = used_ + 1;
        used_ += 2;
        write();
        const std::size_t length = used_ - lengthAt - 1;
        const std::size_t width = varintSize(length);
        if (width > 1) {
            room(width - 1);
            char* content = out_.data() + lengthAt + 1;
            std::memmove(content + width - 1, content, length);
            used_ += width - 1;
        }
        writeVarint(out_.data() + lengthAt, length);
    }

    template <class Element>
    void varints(RecursiveAttribute::Kind kind, std::size_t count, Element&& element) {
        type(kind);
        if (count == 0) return;
        delimited(kind == RecursiveAttribute::Kind::INT32 ? kInt32Key : kInt64Key, [&] {
            char* p = room(count * kMaxVarint);
            // Negative values take ten bytes: every integer is written as 64 bits.
            for (std::size_t i = 0; i < count; ++i)
                p = writeVarint(p, static_cast<std::uint64_t>(static_cast<std::int64_t>(element(i))));
            used_ = static_cast<std::size_t>(p - out_.data());
        });
    }

    std::string out_;
    std::size_t used_ = 0;
};

std::string EncodeBody(const RecursiveAttribute& tree);

}  // namespace Corvane::RPC
