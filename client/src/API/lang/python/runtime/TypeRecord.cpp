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
    for (const BaseLink& link : base.directBases) {
        UpcastPath longer = path;
        if (link.upcast) longer.push_back(link.upcast);
        addCasts(derived, *link.base, longer);
    }
}

// The first hook `Hook` found on `record` or, breadth first, on its bases,
// with the conversion of the address on the way; `overVirtual`: whether the
// way may pass a virtual base.
template <class Hook>
void resolveHook(TypeRecord& record, Hook TypeRecord::*declared, bool overVirtual, Hook& hook, UpcastPath& hookPath) {
    struct Step {
        TypeRecord* record;
        UpcastPath path;
    };
    std::vector<Step> queue{{&record, {}}};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        Step step = queue[i];
        if (step.record->*declared) {
            hook = step.record->*declared;
            hookPath = step.path;
            return;
        }
        for (const BaseLink& link : step.record->directBases) {
            if (link.isVirtual && !overVirtual) continue;
            UpcastPath path = step.path;
            if (link.upcast) path.push_back(link.upcast);
            queue.push_back({link.base, std::move(path)});
        }
    }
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

std::uint64_t TypeRecord::liveSerialOf(void* address) const {
    if (!resolvedSerialHook || !address) return 0;
    return resolvedSerialHook(applyPath(serialHookPath, address));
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
        resolveHook(*record, &TypeRecord::backReferenceHook, true, record->resolvedHook, record->hookPath);
        // The serial of an object that may be gone is found by arithmetic on
        // its address alone, never through a virtual base.
        resolveHook(*record, &TypeRecord::liveSerialHook, false, record->resolvedSerialHook,
                    record->serialHookPath);
    }
    std::sort(all.begin(), all.end(), [](const TypeRecord* a, const TypeRecord* b) { return a->key < b->key; });
}

const std::vector<TypeRecord*>& typeTable() { return records(); }

}  // namespace PythonBinding
