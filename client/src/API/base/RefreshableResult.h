// The registry of batch refresh functions, one per result class, and the
// refresh of a group of results on one connection.
#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "flumen/api/AbstractAsyncResult.h"
#include "flumen/api/AbstractRefreshableResult.h"

namespace Corvane::RPC {
class Client;
}

namespace API::Detail {

// Refreshes results of one class on one connection: sends one batched request
// and returns what will accept its answer, or refreshes them one by one and
// returns an `AsyncNoResult`.
using RefreshFunction = std::shared_ptr<AbstractAsyncResult> (*)(const Corvane::RPC::Client& client,
                                                                 const std::vector<AbstractRefreshableResult*>& results);

// Stores `function` for the result class `type`, replacing an earlier entry.
void RegisterRefreshFunction(std::type_index type, RefreshFunction function);

// Groups `results` (all on `client`'s connection) by their most derived class,
// keeping their order within a class, and calls each class's refresh function:
// one pending result per class, none waited for. A null entry raises
// std::bad_typeid, and a class without a refresh function std::logic_error,
// before anything is sent.
std::vector<std::shared_ptr<AbstractAsyncResult>> RefreshResults(const Corvane::RPC::Client& client,
                                                                 const std::vector<AbstractRefreshableResult*>& results);

}  // namespace API::Detail
