/*
 * Computes a DataRate's speeds and its readable text from the stored size and duration.
 */
#include "flumen/api/DataRate.h"

#include <ostream>

#include "flumen/api/FixedPointText.h"

namespace API {
namespace {

// A duration of exactly zero divides by one, so 500 bytes over 0 s reads as 500 B/s. A negative
// duration is kept and gives a negative rate.
double Divisor(const Duration& duration) {
    const double seconds = duration.SecondsGet();
    return seconds == 0.0 ? 1.0 : seconds;
}

}  // namespace

double DataRate::ByteRateGet() const { return static_cast<double>(size_.BytesGet()) / Divisor(duration_); }

double DataRate::BitRateGet() const { return static_cast<double>(size_.BytesGet()) * 8.0 / Divisor(duration_); }

std::string DataRate::toString() const {
    const double seconds = duration_.SecondsGet();
    // Unlike the getters, the text refuses zero and negative durations.
    if (seconds <= 0.0) return "(unknown)";
    const double rate = static_cast<double>(size_.BytesGet()) / seconds;
    // Example: 3000 bytes over 1 s is at least 1024 but under 1048576, so the text is 3000/1024,
    // "2.93 KiB/s".
    if (rate >= 1073741824.0) return Detail::TwoDecimals(rate / 1073741824.0) + " GiB/s";
    if (rate >= 1048576.0) return Detail::TwoDecimals(rate / 1048576.0) + " MiB/s";
    if (rate >= 1024.0) return Detail::TwoDecimals(rate / 1024.0) + " KiB/s";
    return Detail::TwoDecimals(rate) + " B/s";
}

std::ostream& operator<<(std::ostream& os, const DataRate& rate) { return os << rate.toString(); }

}  // namespace API
