// The doc string of an entry. The method table keeps the pointer for the life
// of the process, so a doc string must have static storage: a string literal,
// or a constexpr variable or variable template. The constructor runs at
// compile time and so refuses any other pointer, such as `Join<...>().value`
// (into a temporary) or `text.c_str()`; name the joined text as a variable
// template instead (`kStaticText<Join<...>()>.value`).
#pragma once

#include <cstddef>

namespace PythonBinding {

class DocText {
public:
    constexpr DocText() = default;  // none
    consteval DocText(const char* text) : text_(text) {}
    consteval DocText(std::nullptr_t) : text_(nullptr) {}

    constexpr const char* get() const { return text_; }

private:
    const char* text_ = nullptr;
};

}  // namespace PythonBinding
