/*
 * Keeps entries sorted by name, so one binary search serves both lookup and insertion; adding a
 * name already present replaces its getter, which lets a class's table override entries copied
 * from its base.
 */
#include "flumen/api/AttributeTable.h"

#include <algorithm>

namespace API {

namespace {
auto LowerBound(const std::vector<AttributeTable::Entry>& entries, const std::string& name) {
    return std::lower_bound(entries.begin(), entries.end(), name,
                            [](const AttributeTable::Entry& entry, const std::string& key) { return entry.name < key; });
}
}  // namespace

bool AttributeTable::Contains(const std::string& name) const {
    auto it = LowerBound(entries_, name);
    return it != entries_.end() && it->name == name;
}

void AttributeTable::Add(std::string name, Getter getter) {
    // LowerBound yields a const iterator, so its offset rebuilds a mutable iterator for the
    // insert.
    auto it = entries_.begin() + (LowerBound(entries_, name) - entries_.cbegin());
    if (it != entries_.end() && it->name == name) it->getter = std::move(getter);
    else entries_.insert(it, Entry{std::move(name), std::move(getter)});
}

void AttributeTable::Add(const AttributeTable& more) {
    for (const Entry& entry : more.entries_) Add(entry.name, entry.getter);
}

}  // namespace API
