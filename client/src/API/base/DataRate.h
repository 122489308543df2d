// An amount of data transferred over a duration. The speed getters divide by
// the duration in seconds, or by one second when the duration is exactly 0;
// bits are decimal (a kilobit is 1000 bits).
#pragma once

#include <iosfwd>
#include <string>

#include "flumen/api/DataSize.h"
#include "flumen/api/Duration.h"

namespace API {

class DataRate {
public:
    DataRate(const DataSize& size, const Duration& duration) : size_(size), duration_(duration) {}

    double ByteRateGet() const;
    double BitRateGet() const;
    double KbpsGet() const { return BitRateGet() / 1e3; }
    double MbpsGet() const { return BitRateGet() / 1e6; }
    double GbpsGet() const { return BitRateGet() / 1e9; }
    // Older names of BitRateGet and ByteRateGet.
    double bitrate() const { return BitRateGet(); }
    double byterate() const { return ByteRateGet(); }

    // Bytes per second in power-of-two units ("2.93 KiB/s"); "(unknown)" for a
    // duration of zero or less.
    std::string toString() const;

    const DataSize& SizeGet() const { return size_; }
    const Duration& DurationGet() const { return duration_; }

private:
    DataSize size_;
    Duration duration_;
};

std::ostream& operator<<(std::ostream& os, const DataRate& rate);

}  // namespace API
