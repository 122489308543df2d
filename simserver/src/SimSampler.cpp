/*
 * Checks and stores the sampler's two settings, refusing out-of-range values with InvalidConfig
 * before anything changes.
 */
#include "SimSampler.h"

#include <string>

#include "flumen/communication/ServerErrors.h"

namespace Flumen::Sim {

void SimSampler::setIntervalDuration(std::int64_t nanoseconds) {
    if (nanoseconds < 1)
        throw Corvane::Communication::InvalidConfig("interval duration " + std::to_string(nanoseconds) +
                                                    " ns is below 1 ns");
    intervalDuration_ = nanoseconds;
    // A new interval duration voids the old windows, so sampling begins again at the next read; a
    // new buffer length keeps the start.
    restart();
}

void SimSampler::setBufferLength(std::int64_t length) {
    if (length < 1 || length > kMaximumBufferLength)
        throw Corvane::Communication::InvalidConfig("buffer length " + std::to_string(length) + " outside 1.." +
                                                    std::to_string(kMaximumBufferLength));
    bufferLength_ = length;
}

}  // namespace Flumen::Sim
