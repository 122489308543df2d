/*
 * Turns compiler type-information names into readable ones and replaces text, each a thin Boost
 * wrapper guarding against null or empty input.
 */
#include "flumen/rpc/Demangle.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/core/demangle.hpp>

namespace Corvane::RPC {

std::string Demangle(const char* name) {
    if (name == nullptr) return {};
    return boost::core::demangle(name);
}

void Replace(std::string& text, const std::string& search, const std::string& replacement) {
    // An empty search text returns before Boost is called.
    if (search.empty()) return;
    boost::algorithm::replace_all(text, search, replacement);
}

}  // namespace Corvane::RPC
