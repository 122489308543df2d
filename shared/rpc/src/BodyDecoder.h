// Reading a message body, one PbMessage in the protobuf wire format, straight
// into a value tree.
//
// It accepts the bodies that a full parse of PbMessage by the protobuf runtime
// accepts (required `type` at every depth, unknown fields skipped, packed and
// unpacked arrays, the last valid `type` wins) and builds the same tree, but
// it builds no message objects on the way. A parsed message object costs some
// hundred bytes, and a node may take four bytes on the wire: a body of tiny
// nodes made the runtime's parse allocate up to ninety times the body's size.
// Here what is allocated is the tree that the caller receives, every array
// reserved for its exact length: at most sixteen times the body (an empty text
// element, two bytes on the wire, is one std::string), and about five and a
// half times for the shapes that replies have.
#pragma once

#include <string_view>

#include "RecursiveAttribute.h"

namespace Corvane::RPC {

// False when the bytes are no such body: malformed or truncated, a node
// without a valid type, nesting (messages and groups) deeper than `maxNesting`
// levels below the root. `tree` is then unchanged.
bool DecodeBody(std::string_view body, int maxNesting, RecursiveAttribute& tree);

}  // namespace Corvane::RPC
