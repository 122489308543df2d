#include "flumen/rpc/ExceptionMapper.h"

namespace Corvane::RPC::Detail {

ExceptionMapperSlot::ExceptionMapperSlot(ExceptionMapper mapper)
    : mapper_(std::make_shared<const ExceptionMapper>(std::move(mapper))) {}

std::shared_ptr<const ExceptionMapper> ExceptionMapperSlot::current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mapper_;
}

ExceptionMapper ExceptionMapperSlot::exchange(ExceptionMapper mapper) {
    auto next = std::make_shared<const ExceptionMapper>(std::move(mapper));
    std::shared_ptr<const ExceptionMapper> previous;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        previous = std::exchange(mapper_, std::move(next));
    }
    // Someone may still be running the old one: hand out a copy, never the original.
    return *previous;
}

void RethrowMapped(const ExceptionMapper& mapper) {
    if (mapper) mapper();
    throw;
}

}  // namespace Corvane::RPC::Detail
