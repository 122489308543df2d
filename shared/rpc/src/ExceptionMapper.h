// The exception mapper of an RPC client: called inside an exception handler, it
// either throws a translation of the exception being handled or returns, and
// the caller then rethrows the original.
//
// The slot is read on the caller's thread and on the I/O thread and replaced on
// the caller's thread, so it hands out shared copies under a lock: a mapper is
// never replaced while someone runs it.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace Corvane::RPC {

using ExceptionMapper = std::function<void()>;

namespace Detail {

class ExceptionMapperSlot {
public:
    explicit ExceptionMapperSlot(ExceptionMapper mapper);

    std::shared_ptr<const ExceptionMapper> current() const;
    // Installs `mapper` and returns the one it replaces.
    ExceptionMapper exchange(ExceptionMapper mapper);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const ExceptionMapper> mapper_;
};

// Runs `mapper` from within a handler, then rethrows the exception being
// handled. An empty mapper lets the exception pass.
[[noreturn]] void RethrowMapped(const ExceptionMapper& mapper);

}  // namespace Detail
}  // namespace Corvane::RPC
