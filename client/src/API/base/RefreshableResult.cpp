/*
 * Keeps one process-wide table from a result's most derived class to its batch refresh function,
 * and refreshes a mixed list of results with one call per class. RefreshResults first groups every
 * result and checks that each class has a non-null function, then calls the functions in order of
 * each class's first appearance. If a call throws, it abandons the requests already pending before
 * passing the exception on.
 */
#include "flumen/api/RefreshableResult.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "flumen/api/Utils.h"

namespace API::Detail {

namespace {

using Registry = std::unordered_map<std::type_index, RefreshFunction>;

Registry& Functions() {
    // Built on first use, so a registration made from another unit's static initialisation finds
    // the table already constructed.
    static Registry registry = [] {
        Registry r;
        r.max_load_factor(1.0f);
        return r;
    }();
    return registry;
}

// Forces the table to be built while this unit loads, not first at a later call.
[[maybe_unused]] const Registry& gLoadTimeRegistry = Functions();

}  // namespace

// A repeated type overwrites its entry. A null function is stored, but RefreshResults rejects it.
void RegisterRefreshFunction(std::type_index type, RefreshFunction function) { Functions()[type] = function; }

std::vector<std::shared_ptr<AbstractAsyncResult>> RefreshResults(const Corvane::RPC::Client& client,
                                                                 const std::vector<AbstractRefreshableResult*>& results) {
    // Groups in order of first appearance, each with its function; all checked before anything is sent.
    struct Group {
        std::type_index type;
        RefreshFunction function;
        std::vector<AbstractRefreshableResult*> results;
    };
    std::vector<Group> groups;
    for (AbstractRefreshableResult* result : results) {
        if (result == nullptr) throw std::bad_typeid();
        const std::type_index type = typeid(*result);
        // Linear search over the groups found so far. Example: results A1, B1, A2 give groups
        // A:[A1, A2] and B:[B1], in that order.
        auto group = std::find_if(groups.begin(), groups.end(), [&type](const Group& g) { return g.type == type; });
        if (group == groups.end()) {
            const auto entry = Functions().find(type);
            if (entry == Functions().end() || entry->second == nullptr)
                throw std::logic_error("No batch refresh function for " + API::Demangle(type.name()));
            groups.push_back(Group{type, entry->second, {}});
            // Re-taken after push_back, which may reallocate and invalidate the earlier iterator.
            group = groups.end() - 1;
        }
        group->results.push_back(result);
    }
    std::vector<std::shared_ptr<AbstractAsyncResult>> pending;
    pending.reserve(groups.size());
    try {
        // An empty input gives no groups, so nothing is sent and an empty vector is returned.
        for (const Group& group : groups) pending.push_back(group.function(client, group.results));
    } catch (...) {
        // A later group failed or was broken off: the batches sent before it are given up.
        for (const auto& request : pending) request->Abandon();
        throw;
    }
    return pending;
}

}  // namespace API::Detail
