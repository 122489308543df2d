// A scripted server that answers each command it serves from a table: a
// well-formed reply by default, or, once a test spoils the command, exactly the
// reply body the test chose (result code and value, or anything else), until
// the test mends it again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "flumen/rpc/Client.h"
#include "flumen/rpc/RecursiveAttribute.h"
#include "ScriptedServer.h"

namespace HostileTest {

using Corvane::RPC::RecursiveAttribute;

// The reply body LIST [INT32 code, value].
inline RecursiveAttribute Body(std::int32_t code, RecursiveAttribute value) {
    return RecursiveAttribute(RecursiveAttribute::Children{RecursiveAttribute(RecursiveAttribute::Int32List{code}),
                                                           std::move(value)});
}
inline RecursiveAttribute Ok(RecursiveAttribute value) { return Body(Corvane::RPC::kResultOk, std::move(value)); }

class HostileServer {
public:
    using Answer = std::function<RecursiveAttribute(const RecursiveAttribute& arguments)>;

    HostileServer() : state_(std::make_shared<State>()) {
        // The command list is the RPC layer's own command: a handler replaces it.
        scripted.on(kGetCommands, [state = state_](const RecursiveAttribute&) {
            std::lock_guard lock(state->mutex);
            if (state->spoiledCommandList) return *state->spoiledCommandList;
            return Corvane::RPC::Pack(commandNames(*state));
        });
    }

    // Serves `name` with code 100 and what `answer` gives. Before any client connects.
    void serve(const std::string& name, Answer answer) {
        {
            std::lock_guard lock(state_->mutex);
            state_->answers[name] = std::move(answer);
        }
        scripted.runOnServer([name, state = state_](Corvane::RPC::Server& server) {
            server.registerCommandImpl(name, [name, state](Corvane::RPC::ClientSession&, RecursiveAttribute arguments,
                                                           Corvane::RPC::CommandCompletion done) {
                std::unique_lock lock(state->mutex);
                if (auto it = state->spoiled.find(name); it != state->spoiled.end()) {
                    RecursiveAttribute body = it->second;
                    lock.unlock();
                    done.replyRaw(std::move(body));
                    return;
                }
                Answer answer = state->answers.at(name);
                lock.unlock();
                done.replyRaw(Ok(answer(arguments)));
            });
        });
    }
    void serve(const std::string& name, RecursiveAttribute value) {
        serve(name, [value](const RecursiveAttribute&) { return value; });
    }

    // From now on `name` answers with this whole reply body. The command list
    // can only be spoiled in its value (code 100).
    void spoil(const std::string& name, RecursiveAttribute body) {
        std::lock_guard lock(state_->mutex);
        if (name == kGetCommands)
            state_->spoiledCommandList = body.child(1);
        else
            state_->spoiled[name] = std::move(body);
    }
    void mend(const std::string& name) {
        std::lock_guard lock(state_->mutex);
        if (name == kGetCommands)
            state_->spoiledCommandList.reset();
        else
            state_->spoiled.erase(name);
    }

    // The well-formed value of `name`, as answered to a request without arguments.
    RecursiveAttribute goodValue(const std::string& name) const {
        std::lock_guard lock(state_->mutex);
        if (name == kGetCommands) return Corvane::RPC::Pack(commandNames(*state_));
        return state_->answers.at(name)(RecursiveAttribute());
    }

    // The requests of `name` that arrived so far.
    std::size_t requestCount(const std::string& name) const { return scripted.argumentsOf(name).size(); }

    static constexpr const char* kGetCommands = "RPC.Server.GetCommands";
    Corvane::Testing::ScriptedServer scripted;

private:
    struct State {
        std::mutex mutex;
        std::map<std::string, Answer> answers;
        std::map<std::string, RecursiveAttribute> spoiled;
        std::optional<RecursiveAttribute> spoiledCommandList;
    };
    static std::vector<std::string> commandNames(const State& state) {
        std::vector<std::string> names{kGetCommands};
        for (const auto& [name, answer] : state.answers) names.push_back(name);
        return names;
    }

    std::shared_ptr<State> state_;
};

}  // namespace HostileTest
