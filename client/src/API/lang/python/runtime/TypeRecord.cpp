#include "TypeRecord.h"

#include <algorithm>
#include <boost/core/demangle.hpp>

namespace PythonBinding {

namespace {

std::vector<TypeRecord*>& records() {
    static std::vector<TypeRecord*> all;
    return all;
}

bool hasCast(const TypeRecord& record, const TypeRecord* from) {
    return std::any_of(record.casts.begin(), record.casts.end(),
                       [from](const CastEntry& cast) { return cast.from == from; });
}

// Adds `derived` (reached through `path`) to the cast list of `base` and of
// every base above it.
void addCasts(TypeRecord& derived, TypeRecord& base, const UpcastPath& path) {
    if (&base != &derived && !hasCast(base, &derived)) base.casts.push_back({&derived, path});
    for (auto& [above, upcast] : base.directBases) {
        UpcastPath longer = path;
        if (upcast) longer.push_back(upcast);
        addCasts(derived, *above, longer);
    }
}

// The first hook found on `record` or, breadth first, on its bases.
bool resolveHook(TypeRecord& record) {
    struct Step {
        TypeRecord* record;
        UpcastPath path;
    };
    std::vector<Step> queue{{&record, {}}};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        Step step = queue[i];
        if (step.record->backReferenceHook) {
            record.resolvedHook = step.record->backReferenceHook;
            record.hookPath = step.path;
            return true;
        }
        for (auto& [base, upcast] : step.record->directBases) {
            UpcastPath path = step.path;
            if (upcast) path.push_back(upcast);
            queue.push_back({base, std::move(path)});
        }
    }
    return false;
}

}  // namespace

std::string demangle(const char* name) { return name ? boost::core::demangle(name) : std::string(); }

void* applyPath(const UpcastPath& path, void* address) {
    for (Upcast upcast : path) address = upcast(address);
    return address;
}

TypeRecord::TypeRecord(const std::type_info& type)
    : typeInfo(&type), key(type.name()), cppName(demangle(type.name())) {}

BackReference* TypeRecord::backReferenceOf(void* address) const {
    if (!resolvedHook || !address) return nullptr;
    return resolvedHook(applyPath(hookPath, address));
}

TypeRecord& newTypeRecord(const std::type_info& type) {
    // Records live as long as the process: the interpreter may still hold
    // objects that point at them while static objects are destroyed.
    auto* record = new TypeRecord(type);
    records().push_back(record);
    return *record;
}

bool castTo(TypeRecord& wanted, TypeRecord& actual, void*& address) {
    if (&wanted == &actual) return true;
    auto& casts = wanted.casts;
    for (std::size_t i = 0; i < casts.size(); ++i) {
        if (casts[i].from != &actual) continue;
        if (i != 0) std::rotate(casts.begin(), casts.begin() + i, casts.begin() + i + 1);
        address = applyPath(casts.front().path, address);
        return true;
    }
    return false;
}

void completeTypeTable() {
    auto& all = records();
    for (TypeRecord* record : std::vector<TypeRecord*>(all)) {
        addCasts(*record, *record, {});
        resolveHook(*record);
    }
    std::sort(all.begin(), all.end(), [](const TypeRecord* a, const TypeRecord* b) { return a->key < b->key; });
}

const std::vector<TypeRecord*>& typeTable() { return records(); }

}  // namespace PythonBinding
