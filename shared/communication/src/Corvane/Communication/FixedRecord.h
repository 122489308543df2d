// Records of a fixed number of fields need every one of them: a LIST with
// fewer elements is a clear std::out_of_range, never a half-read record.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "flumen/rpc/RecursiveAttribute.h"

namespace Corvane::Communication::Detail {

inline const RPC::RecursiveAttribute::Children& RequireFields(const RPC::RecursiveAttribute& tree, std::size_t count,
                                                              const char* record) {
    const auto& children = tree.elements<RPC::RecursiveAttribute>();
    if (children.size() < count)
        throw std::out_of_range(std::string(record) + ": " + std::to_string(children.size()) + " of " +
                                std::to_string(count) + " fields received");
    return children;
}

}  // namespace Corvane::Communication::Detail
