// Installs a wait hook for one scope and puts the previous one back, also when
// the scope ends with an exception.
#pragma once

#include <utility>

#include "flumen/rpc/ReplyWait.h"

namespace Corvane::Testing {

class ScopedWaitHook {
public:
    explicit ScopedWaitHook(RPC::WaitHook hook) : previous_(RPC::SetWaitHook(std::move(hook))) {}
    ~ScopedWaitHook() { RPC::SetWaitHook(std::move(previous_)); }
    ScopedWaitHook(const ScopedWaitHook&) = delete;
    ScopedWaitHook& operator=(const ScopedWaitHook&) = delete;

private:
    RPC::WaitHook previous_;
};

}  // namespace Corvane::Testing
