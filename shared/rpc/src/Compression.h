// zlib compression of message bodies.
#pragma once

#include <cstddef>
#include <string>

namespace Corvane::RPC {

// Inflating stops here: a body that expands beyond it is refused.
inline constexpr std::size_t kMaxUncompressedBytes = 104857600;

// The zlib stream of the bytes; an empty input gives an empty output.
std::string Compress(const std::string& bytes);

// The bytes of one zlib stream. Throws std::runtime_error on corrupt data and
// when the output would exceed kMaxUncompressedBytes.
std::string Uncompress(const char* first, const char* last);
std::string Uncompress(const std::string& bytes);

}  // namespace Corvane::RPC
