// Short builders of value trees for the tests' expected replies and arguments.
#pragma once

#include <utility>

#include "flumen/rpc/RecursiveAttribute.h"

namespace FlumenTest {

inline Corvane::RPC::RecursiveAttribute List(Corvane::RPC::RecursiveAttribute::Children children) {
    return Corvane::RPC::RecursiveAttribute(std::move(children));
}

}  // namespace FlumenTest
