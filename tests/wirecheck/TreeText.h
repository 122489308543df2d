// Reads the text form that ToString(RecursiveAttribute) writes:
//   INT32[1,-2]  INT64[]  DOUBLE[0.5,-0,inf,nan]  STRING["a\x00b","\"\\"]
//   LIST[INT32[5],LIST[]]
#pragma once

#include <string_view>

#include "flumen/rpc/RecursiveAttribute.h"

namespace WireCheck {

// Throws std::invalid_argument naming the position of the first fault.
Corvane::RPC::RecursiveAttribute ParseTree(std::string_view text);

}  // namespace WireCheck
