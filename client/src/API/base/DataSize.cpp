/*
 * Formats a DataSize as text in power-of-two units.
 */
#include "flumen/api/DataSize.h"

#include <ostream>

#include "flumen/api/FixedPointText.h"

namespace API {

std::string DataSize::toString() const {
    if (bytes_ >= 1073741824) return Detail::TwoDecimals(GibiBytesGet()) + " GiB";
    if (bytes_ >= 1048576) return Detail::TwoDecimals(MebiBytesGet()) + " MiB";
    // Negative counts land here as well: -5 gives "-5 B". For 1536 bytes, the next line gives
    // "1.50 KiB".
    if (bytes_ < 1024) return std::to_string(bytes_) + " B";
    return Detail::TwoDecimals(KibiBytesGet()) + " KiB";
}

std::ostream& operator<<(std::ostream& os, const DataSize& size) { return os << size.toString(); }

}  // namespace API
