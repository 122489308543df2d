/*
 * Checks every incoming body against kMaxBodyBytes before the decoder sees it, so an oversize body
 * fails with the same std::runtime_error as a malformed one. Serialize forwards to the encoder,
 * and the tree-returning Deserialize builds on the overload that fills a target. A static object
 * shuts the protobuf runtime down when static destructors run at exit.
 */
#include "flumen/rpc/Serialization.h"

#include <google/protobuf/stubs/common.h>

#include <stdexcept>

#include "flumen/rpc/BodyDecoder.h"
#include "flumen/rpc/BodyEncoder.h"

namespace Corvane::RPC {

namespace {

// Shuts the protobuf runtime down at process exit.
struct ProtobufShutdown {
    ~ProtobufShutdown() { google::protobuf::ShutdownProtobufLibrary(); }
} protobufShutdown;

}  // namespace

std::string Serialize(const RecursiveAttribute& tree) {
    return EncodeBody(tree);
}

namespace {
[[noreturn]] void ParseError() { throw std::runtime_error("Failed to deserialize message."); }
}  // namespace

void Deserialize(std::string_view bytes, RecursiveAttribute& target) {
    // The size test comes first, so a body over the limit never reaches DecodeBody.
    if (bytes.size() > static_cast<std::size_t>(kMaxBodyBytes) || !DecodeBody(bytes, kMaxNesting, target))
        ParseError();
}

NodeView ViewBody(std::string_view bytes) {
    NodeView root;
    if (bytes.size() > static_cast<std::size_t>(kMaxBodyBytes) || !NodeView::Root(bytes, kMaxNesting, root))
        ParseError();
    return root;
}

RecursiveAttribute Deserialize(std::string_view bytes) {
    RecursiveAttribute tree;
    Deserialize(bytes, tree);
    return tree;
}

}  // namespace Corvane::RPC
