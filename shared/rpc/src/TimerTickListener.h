// Something the RPC server calls on every tick of its 100 ms timer. The server
// holds references only; the listener is owned elsewhere and must stay alive
// while it is registered.
#pragma once

namespace Corvane::RPC {

class TimerTickListener {
public:
    virtual ~TimerTickListener() = default;
    virtual void onTimerTick() = 0;
};

}  // namespace Corvane::RPC
