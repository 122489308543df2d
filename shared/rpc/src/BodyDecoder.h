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
//
// A NodeView reads a body that was checked whole in place: a typed reader
// walks the nodes it needs and takes their elements, and no tree is built.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "flumen/rpc/RecursiveAttribute.h"

namespace Corvane::RPC {

// False when the bytes are no such body: malformed or truncated, a node
// without a valid type, nesting (messages and groups) deeper than `maxNesting`
// levels below the root. `tree` is then unchanged.
bool DecodeBody(std::string_view body, int maxNesting, RecursiveAttribute& tree);

// One node of a checked body. It points into the body's bytes, which must
// outlive it. What it reads is what DecodeBody builds for the same node, and
// it fails as that tree's readers fail (BadKind, std::out_of_range).
class NodeView {
public:
    using Kind = RecursiveAttribute::Kind;

    // The root of `body` when DecodeBody would accept it; false otherwise.
    static bool Root(std::string_view body, int maxNesting, NodeView& root);

    Kind kind() const { return kind_; }
    // Number of elements (children for a LIST).
    std::size_t size() const { return count_; }

    // The children of a LIST in order; BadKind for another kind.
    class Children {
    public:
        // The next child; false after the last.
        bool next(NodeView& child);

    private:
        friend class NodeView;
        Children(const unsigned char* p, const unsigned char* end, int depth) : p_(p), end_(end), depth_(depth) {}
        const unsigned char* p_;
        const unsigned char* end_;
        int depth_;
    };
    Children children() const;

    // Element 0, as get_by_index<S>(0) of the tree reads it.
    template <class S>
    S first() const;
    // The elements, as elements<S>() of the tree holds them.
    template <class S>
    std::vector<S> elements() const;
    // The same written to `out`, which has room for size() numbers.
    template <class S>
    void elementsInto(S* out) const;
    // The node as a value tree.
    RecursiveAttribute tree() const;

private:
    static NodeView Of(const unsigned char* begin, const unsigned char* end, int depth);
    void require(Kind wanted) const;

    const unsigned char* begin_ = nullptr;
    const unsigned char* end_ = nullptr;
    int depth_ = 0;
    Kind kind_ = Kind::INT32;
    std::size_t count_ = 0;
};

}  // namespace Corvane::RPC
