#include "InstanceCounter.h"

#include <iostream>
#include <mutex>
#include <set>
#include <typeinfo>

#include "Utils.h"

namespace API {

namespace {

// The live-instance set. Its storage is never freed, so that objects that die
// after its clean-up at exit still find a valid (closed) set.
struct LiveInstances {
    std::mutex mutex;
    std::set<const CountedInstance*> instances;
    bool open = true;
};

LiveInstances& Live() {
    static LiveInstances* live = new LiveInstances;
    return *live;
}

// Empties and closes the set at process exit.
struct LiveInstancesCleanup {
    LiveInstancesCleanup() { Live(); }
    ~LiveInstancesCleanup() {
        LiveInstances& live = Live();
        std::lock_guard<std::mutex> lock(live.mutex);
        live.open = false;
        live.instances.clear();
    }
};

void RegisterLiveInstancesCleanup() { static LiveInstancesCleanup cleanup; }

// When the library is loaded, so that the clean-up runs after the leak report.
[[maybe_unused]] const bool gLiveInstancesRegistered = (RegisterLiveInstancesCleanup(), true);

void Insert(const CountedInstance* instance) {
    LiveInstances& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    if (live.open) live.instances.insert(instance);
}

void Erase(const CountedInstance* instance) {
    LiveInstances& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    if (live.open) live.instances.erase(instance);
}

}  // namespace

CountedInstance::CountedInstance() {
    LeakChecker::Instance();
    Insert(this);
}

CountedInstance::CountedInstance(const CountedInstance&) : CountedInstance() {}

// The checker may already be gone when an object dies late at exit, so the
// destructor goes to the set directly.
CountedInstance::~CountedInstance() { Erase(this); }

bool IsLiveInstance(const CountedInstance* instance) {
    LiveInstances& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    return live.instances.count(instance) != 0;
}

std::size_t LiveInstanceCount() {
    LiveInstances& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    return live.instances.size();
}

LeakChecker::LeakChecker() {
    // The set's clean-up must be registered before the checker's, whatever ran first.
    RegisterLiveInstancesCleanup();
}

LeakChecker::~LeakChecker() { ReportLeaks(); }

LeakChecker& LeakChecker::Instance() {
    static LeakChecker checker;
    return checker;
}

void LeakChecker::Push(const CountedInstance* instance) { Insert(instance); }

void LeakChecker::Pop(const CountedInstance* instance) { Erase(instance); }

void LeakChecker::ReportLeaks() { ReportLeaks(std::cerr); }

void LeakChecker::ReportLeaks(std::ostream& os) {
    try {
        LiveInstances& live = Live();
        std::lock_guard<std::mutex> lock(live.mutex);
        if (live.instances.empty()) return;
        os << std::endl;
        os << "*** Leaks detected! ***" << std::endl;
        for (const CountedInstance* instance : live.instances)
            os << static_cast<const void*>(instance) << ' ' << API::Demangle(typeid(*instance).name())
               << std::endl;
        os << std::endl;
    } catch (const std::exception&) {
        // Exit goes on whatever happened to the report.
    }
}

}  // namespace API
