#include "flumen/api/ResultsRefresh.h"

#include <map>
#include <memory>
#include <string>

#include "flumen/api/ClientOwner.h"
#include "flumen/api/InstanceCounter.h"
#include "flumen/api/RefreshableResult.h"
#include "flumen/api/ExceptionTree.h"

namespace API::Detail {

ClientOwner* FindClientOwner(const AbstractRefreshableResult& result) {
    const AbstractObject* ancestor = result.ParentGet();
    for (int level = 0; level < kOwnerSearchDepth && ancestor != nullptr; ++level) {
        // The owner interface is reached from a const object but its client is not const.
        if (auto* owner = const_cast<AbstractObject*>(ancestor)->AsClientOwner()) return owner;
        ancestor = ancestor->ParentGet();
    }
    return nullptr;
}

void RefreshResultsByOwner(const std::vector<AbstractRefreshableResult*>& results) {
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i] == nullptr)
            throw PrivateExceptions::NullPointerException("ResultsRefresh: entry " + std::to_string(i) + " is null");
        if (!IsLiveInstance(results[i]))
            throw PrivateExceptions::InvalidArgumentException("ResultsRefresh: entry " + std::to_string(i) +
                                                              " is a destroyed object");
    }

    struct Group {
        ClientOwner* owner = nullptr;
        std::vector<AbstractRefreshableResult*> results;
    };
    // Keyed by the owning object's address: one map per kind of connection.
    std::map<const void*, Group> servers, rallyhubs;
    for (AbstractRefreshableResult* result : results) {
        ClientOwner* owner = FindClientOwner(*result);
        if (owner == nullptr) continue;
        auto& groups = owner->ClientOwnerKindGet() == ClientOwnerKind::FlumenServer ? servers : rallyhubs;
        Group& group = groups[dynamic_cast<const void*>(owner)];
        group.owner = owner;
        group.results.push_back(result);
    }

    std::vector<std::shared_ptr<AbstractAsyncResult>> pending;
    // Every answer is in before any is applied, so that a wait broken off
    // (the process's wait hook) changes no result of a batch; the requests
    // still on their way are abandoned then.
    try {
        for (const auto* groups : {&servers, &rallyhubs})
            for (const auto& [address, group] : *groups) {
                auto sent = RefreshResults(group.owner->getClient(), group.results);
                pending.insert(pending.end(), sent.begin(), sent.end());
            }
        for (const auto& request : pending) request->WaitForReply();
    } catch (...) {
        for (const auto& request : pending) request->Abandon();
        throw;
    }
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) (*it)->AcceptResults();
}

}  // namespace API::Detail
