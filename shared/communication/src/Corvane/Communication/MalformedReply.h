// A reply whose shape no reader accepts (for example a counter map whose id
// and value arrays differ in length). Never absorbed by a record reader: the
// whole read fails.
#pragma once

#include <stdexcept>
#include <string>

namespace Corvane::Communication {

class MalformedReply : public std::runtime_error {
public:
    explicit MalformedReply(const std::string& what) : std::runtime_error("Malformed reply: " + what) {}
};

}  // namespace Corvane::Communication
