// A span of time in nanoseconds (signed: zero and negative counts are kept).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace API {

class Duration {
public:
    explicit Duration(std::int64_t nanoseconds = 0) : nanoseconds_(nanoseconds) {}

    std::int64_t NanosecondsGet() const { return nanoseconds_; }
    double MicrosecondsGet() const { return static_cast<double>(nanoseconds_) / 1e3; }
    double MillisecondsGet() const { return static_cast<double>(nanoseconds_) / 1e6; }
    double SecondsGet() const { return static_cast<double>(nanoseconds_) / 1e9; }

    // "999.00ns", "1.50us", "1.23ms", "90.00s".
    std::string toString() const;

private:
    std::int64_t nanoseconds_;
};

std::ostream& operator<<(std::ostream& os, const Duration& duration);
inline bool operator<(const Duration& a, const Duration& b) { return a.NanosecondsGet() < b.NanosecondsGet(); }
inline bool operator==(const Duration& a, const Duration& b) { return a.NanosecondsGet() == b.NanosecondsGet(); }

}  // namespace API
