// An amount of data in bytes (signed: zero and negative counts are kept).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace API {

class DataSize {
public:
    explicit DataSize(std::int64_t bytes = 0) : bytes_(bytes) {}

    std::int64_t BytesGet() const { return bytes_; }
    double KibiBytesGet() const { return static_cast<double>(bytes_) / 1024.0; }
    double MebiBytesGet() const { return static_cast<double>(bytes_) / 1048576.0; }
    double GibiBytesGet() const { return static_cast<double>(bytes_) / 1073741824.0; }

    // "1023 B", "1.50 KiB", "1.00 MiB", "5.50 GiB".
    std::string toString() const;

private:
    std::int64_t bytes_;
};

std::ostream& operator<<(std::ostream& os, const DataSize& size);
inline bool operator<(const DataSize& a, const DataSize& b) { return a.BytesGet() < b.BytesGet(); }
inline bool operator==(const DataSize& a, const DataSize& b) { return a.BytesGet() == b.BytesGet(); }

}  // namespace API
