/*
 * Writes a value tree as one protobuf message body by switching on its kind: a LIST recurses, and
 * number and text kinds go to the matching array writers.
 */
#include "flumen/rpc/BodyEncoder.h"

namespace Corvane::RPC {

void WireWriter::tree(const RecursiveAttribute& tree) {
    switch (tree.kind()) {
        case RecursiveAttribute::Kind::LIST:
            list([&] {
                // Each child goes through item(), so it is written after the list key and its own
                // length; nesting depth follows the tree's.
                for (const auto& child : tree.elements<RecursiveAttribute>()) item([&] { this->tree(child); });
            });
            break;
        case RecursiveAttribute::Kind::INT32: {
            const auto& values = tree.elements<std::int32_t>();
            int32s(values.data(), values.size());
            break;
        }
        case RecursiveAttribute::Kind::INT64: {
            const auto& values = tree.elements<std::int64_t>();
            int64s(values.data(), values.size());
            break;
        }
        case RecursiveAttribute::Kind::DOUBLE: {
            const auto& values = tree.elements<double>();
            doubles(values.data(), values.size());
            break;
        }
        case RecursiveAttribute::Kind::STRING: strings(tree.elements<std::string>()); break;
    }
}

std::string EncodeBody(const RecursiveAttribute& tree) {
    WireWriter writer;
    writer.tree(tree);
    // take() trims the buffer to the bytes written.
    return writer.take();
}

}  // namespace Corvane::RPC
