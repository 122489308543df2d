/*
 * Formats a number in fixed point with two decimals, using the classic locale.
 */
#include "flumen/api/FixedPointText.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace API::Detail {

std::string TwoDecimals(double value) {
    std::ostringstream os;
    // The classic locale always prints a '.' as the decimal separator, whatever the process's
    // global locale is.
    os.imbue(std::locale::classic());
    os << std::fixed << std::setprecision(2) << value;
    return os.str();
}

}  // namespace API::Detail
