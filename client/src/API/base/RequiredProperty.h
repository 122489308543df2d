// The value of a key that a device record must carry in one of its property
// maps; a record without it is malformed.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "flumen/communication/MalformedReply.h"

namespace API::Detail {

// `record` and `kind` name the record and the map in the error, for example
// "network interface" and "text".
template <class Key, class Value>
const Value& RequiredProperty(const std::map<Key, Value>& map, Key key, const char* record, const char* kind) {
    const auto found = map.find(key);
    if (found == map.end())
        throw Corvane::Communication::MalformedReply(std::string(record) + " without its " + kind + " key " +
                                                     std::to_string(static_cast<std::int32_t>(key)));
    return found->second;
}

}  // namespace API::Detail
