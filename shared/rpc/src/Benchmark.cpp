#include "flumen/rpc/Benchmark.h"

#include "flumen/logging/Logger.h"

namespace Corvane::RPC::Detail {

void Benchmark::report() noexcept {
    if (reported_) return;
    reported_ = true;
    try {
        FLUMEN_LOG(INFO) << "RPC: " << name_ << ' '
                         << std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                                  start_)
                                .count()
                         << " us";
    } catch (...) {
        // A timing line is not worth an exception on the I/O thread.
    }
}

}  // namespace Corvane::RPC::Detail
