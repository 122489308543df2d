// Table-driven text conversions of the API's enumerations: one table of
// (enumerator, text) per enumeration, in value order.
#pragma once

#include <span>
#include <string>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/Utils.h"

namespace API::Detail {

template <class E>
struct EnumText {
    E value;
    const char* text;
};

// The enumerator's text; a value without one throws InvalidEnumException<E>.
template <class E>
std::string EnumToText(std::span<const EnumText<E>> table, E value) {
    for (const auto& entry : table)
        if (entry.value == value) return entry.text;
    throw InvalidEnumerator(value);
}

// The first enumerator whose text equals `text` ignoring letter case; else
// ParseEnumException with `prefix` and the text as given. Nothing is trimmed.
template <class E>
E EnumFromTextIgnoringCase(std::span<const EnumText<E>> table, const std::string& text, const char* prefix) {
    const std::string wanted = StringToLower(text);
    for (const auto& entry : table)
        if (StringToLower(entry.text) == wanted) return entry.value;
    throw PrivateExceptions::ParseEnumException(prefix + text);
}

}  // namespace API::Detail
