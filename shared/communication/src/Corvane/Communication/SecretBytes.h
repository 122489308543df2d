// Key material (an RTP or RTCP secret or pad) on its way to the server: the
// bytes travel unchanged as one STRING element, and every text form of it is
// "********", so that no log line or description can show them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "flumen/rpc/Pack.h"

namespace Corvane::Communication {

class SecretBytes {
public:
    static constexpr const char* kMasked = "********";

    SecretBytes() = default;
    explicit SecretBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    explicit SecretBytes(const std::vector<std::uint8_t>& bytes) : bytes_(bytes.begin(), bytes.end()) {}

    const std::string& bytes() const { return bytes_; }
    bool empty() const { return bytes_.empty(); }

    friend bool operator==(const SecretBytes&, const SecretBytes&) = default;

private:
    std::string bytes_;
};

// Writes "********", whatever the bytes.
std::ostream& operator<<(std::ostream& os, const SecretBytes& secret);

}  // namespace Corvane::Communication

namespace Corvane::RPC {

template <>
struct Codec<Communication::SecretBytes> {
    static RecursiveAttribute pack(const Communication::SecretBytes& v) {
        return RecursiveAttribute(RecursiveAttribute::StringList{v.bytes()});
    }
    static void unpack(const RecursiveAttribute& t, Communication::SecretBytes& v) {
        v = Communication::SecretBytes(t.get_by_index<std::string>(0));
    }
};

}  // namespace Corvane::RPC
