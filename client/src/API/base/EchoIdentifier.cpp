#include "flumen/api/EchoIdentifier.h"

#include <atomic>
#include <mutex>
#include <random>

namespace API::Detail {

namespace {

// Seeded from the system's random source, so that two processes testing the
// same network do not pick the same identifiers.
struct EchoSequence {
    std::once_flag seeded;
    std::atomic<std::uint16_t> next{0};

    void Seed() {
        std::call_once(seeded, [this] {
            std::random_device source;
            next.store(static_cast<std::uint16_t>(source()));
        });
    }
};

EchoSequence& SequenceOf(EchoFamily family) {
    static EchoSequence ipv4;
    static EchoSequence ipv6;
    return family == EchoFamily::IPv4 ? ipv4 : ipv6;
}

}  // namespace

int NextEchoIdentifier(EchoFamily family) {
    EchoSequence& sequence = SequenceOf(family);
    sequence.Seed();
    // Unsigned 16-bit arithmetic: 65535 is followed by 0.
    return sequence.next.fetch_add(1);
}

void EchoIdentifierStartSet(EchoFamily family, std::uint16_t next) {
    EchoSequence& sequence = SequenceOf(family);
    sequence.Seed();
    sequence.next.store(next);
}

}  // namespace API::Detail
