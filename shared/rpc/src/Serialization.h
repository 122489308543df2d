// Turning a value tree into a message body and back. The body is one protobuf
// message PbMessage (proto/PbMessage.proto) in the standard wire format.
#pragma once

#include <string>
#include <string_view>

#include "flumen/rpc/BodyDecoder.h"
#include "flumen/rpc/RecursiveAttribute.h"

namespace Corvane::RPC {

// Limits applied to every body read from a peer.
inline constexpr int kMaxBodyBytes = 104857600;
inline constexpr int kMaxNesting = 100;

std::string Serialize(const RecursiveAttribute& tree);

// Throws std::runtime_error("Failed to deserialize message.") for bytes that do
// not parse (malformed, truncated, a node without a valid type, nesting deeper
// than 100 levels, more than 104857600 bytes); the target is then unchanged.
// What it allocates is the tree itself (see BodyDecoder.h).
void Deserialize(std::string_view bytes, RecursiveAttribute& target);
RecursiveAttribute Deserialize(std::string_view bytes);
// The root of the body, to read in place; refuses what Deserialize refuses,
// with the same error. The bytes must outlive the view.
NodeView ViewBody(std::string_view bytes);

}  // namespace Corvane::RPC
