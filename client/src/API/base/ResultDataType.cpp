/*
 * Prints a ResultDataType as its enumerator name, or as its underlying number for any other value.
 */
#include "flumen/api/ResultDataType.h"

#include <ostream>

namespace API {

std::ostream& operator<<(std::ostream& os, ResultDataType type) {
    switch (type) {
        case ResultDataType::Cumulative:
            return os << "Cumulative";
        case ResultDataType::Interval:
            return os << "Interval";
    }
    // A value cast from an integer outside both enumerators skips every case and prints here, e.g.
    // "ResultDataType(7)".
    return os << "ResultDataType(" << static_cast<std::int32_t>(type) << ")";
}

}  // namespace API
