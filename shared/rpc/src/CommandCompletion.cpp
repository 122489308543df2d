/*
 * Completes one request once. Every copy of a CommandCompletion shares a State whose atomic flag
 * is claimed by the first reply, fail or future, and only that call reaches the sink. via wraps
 * this completion in a new one with its own State, whose sink packs each outcome into a delivery
 * for the scheduler. The original is claimed only when the scheduler runs that delivery, so a
 * delivery never run leaves it uncompleted.
 */
#include "flumen/rpc/CommandCompletion.h"

#include <atomic>
#include <utility>

#include "flumen/rpc/Serialization.h"

namespace Corvane::RPC {

struct CommandCompletion::State {
    explicit State(std::shared_ptr<Sink> s) : sink(std::move(s)) {}
    std::shared_ptr<Sink> sink;
    std::atomic<bool> completed{false};
};

CommandCompletion::CommandCompletion(std::shared_ptr<Sink> sink) : state_(std::make_shared<State>(std::move(sink))) {}

// exchange returns the old flag, so only the caller that turns it from false to true gets true,
// even when two threads race.
bool CommandCompletion::claim() const { return !state_->completed.exchange(true); }

bool CommandCompletion::completed() const { return state_->completed.load(); }

void CommandCompletion::operator()(std::future<RecursiveAttribute> result) const {
    // Claimed before get(), so a future holding an exception still uses up the completion and
    // reports through error.
    if (!claim()) return;
    RecursiveAttribute value;
    try {
        value = result.get();
    } catch (...) {
        state_->sink->error(std::current_exception());
        return;
    }
    state_->sink->value(std::move(value));
}

void CommandCompletion::reply(RecursiveAttribute value) const {
    if (claim()) state_->sink->value(std::move(value));
}

void CommandCompletion::replyEncoded(std::string valueBody) const {
    if (claim()) state_->sink->encoded(std::move(valueBody));
}

void CommandCompletion::Sink::encoded(std::string valueBody) { value(Deserialize(valueBody)); }

void CommandCompletion::fail(std::exception_ptr error) const {
    if (claim()) state_->sink->error(std::move(error));
}

void CommandCompletion::replyRaw(RecursiveAttribute reply) const {
    if (claim()) state_->sink->raw(std::move(reply));
}

namespace {

// Hands each outcome to the scheduler, which later completes the original.
class ScheduledSink final : public CommandCompletion::Sink {
public:
    ScheduledSink(CommandCompletion target, CommandCompletion::Scheduler scheduler)
        : target_(std::move(target)), scheduler_(std::move(scheduler)) {}

    void value(RecursiveAttribute value) override {
        // Each delivery holds its own copy of target_, sharing its State, so it can still run
        // after this sink is gone.
        scheduler_([target = target_, value = std::move(value)] { target.reply(value); });
    }
    void encoded(std::string valueBody) override {
        scheduler_([target = target_, body = std::move(valueBody)] { target.replyEncoded(body); });
    }
    void error(std::exception_ptr error) override {
        scheduler_([target = target_, error = std::move(error)] { target.fail(error); });
    }
    void raw(RecursiveAttribute reply) override {
        scheduler_([target = target_, reply = std::move(reply)] { target.replyRaw(reply); });
    }

private:
    CommandCompletion target_;
    CommandCompletion::Scheduler scheduler_;
};

}  // namespace

CommandCompletion CommandCompletion::via(Scheduler scheduler) const {
    return CommandCompletion(std::make_shared<ScheduledSink>(*this, std::move(scheduler)));
}

}  // namespace Corvane::RPC
