#include "flumen/api/InstanceCounter.h"

#include <algorithm>
#include <iostream>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "flumen/api/PointerTable.h"
#include "flumen/api/Utils.h"

namespace API {

namespace {

// The live-instance set: the serial of the instance at each address. Its
// storage is never freed, so that objects that die after its clean-up at exit
// still find a valid (closed) set.
struct LiveInstances {
    std::mutex mutex;
    Detail::PointerTable instances;
    std::uint64_t lastSerial = 0;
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

void Insert(const CountedInstance* instance, std::uint64_t serial) {
    LiveInstances& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    if (live.open) live.instances.insert_or_assign(instance, serial);
}

// Enters a new instance with a new serial, handed out under the set's lock so
// that each is used once, and returns the serial.
std::uint64_t Register(const CountedInstance* instance) {
    LiveInstances& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    std::uint64_t serial = ++live.lastSerial;
    if (live.open) live.instances.insert_or_assign(instance, serial);
    return serial;
}

void Erase(const CountedInstance* instance) {
    LiveInstances& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    if (live.open) live.instances.erase(instance);
}

}  // namespace

CountedInstance::CountedInstance() {
    LeakChecker::Instance();
    serial_ = Register(this);
}

CountedInstance::CountedInstance(const CountedInstance&) : CountedInstance() {}

// The checker may already be gone when an object dies late at exit, so the
// destructor goes to the set directly.
CountedInstance::~CountedInstance() { Erase(this); }

bool IsLiveInstance(const CountedInstance* instance) { return LiveInstanceSerial(instance) != 0; }

bool IsLiveInstance(const CountedInstance* instance, std::uint64_t serial) {
    return serial != 0 && LiveInstanceSerial(instance) == serial;
}

std::uint64_t LiveInstanceSerial(const CountedInstance* instance) {
    LiveInstances& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    return live.instances.find(instance);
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

void LeakChecker::Push(const CountedInstance* instance) { Insert(instance, instance->InstanceSerialGet()); }

void LeakChecker::Pop(const CountedInstance* instance) { Erase(instance); }

void LeakChecker::ReportLeaks() { ReportLeaks(std::cerr); }

void LeakChecker::ReportLeaks(std::ostream& os) {
    try {
        LiveInstances& live = Live();
        std::lock_guard<std::mutex> lock(live.mutex);
        if (live.instances.empty()) return;
        os << std::endl;
        os << "*** Leaks detected! ***" << std::endl;
        std::vector<const CountedInstance*> instances;
        instances.reserve(live.instances.size());
        live.instances.forEach([&](const void* instance, std::uint64_t) {
            instances.push_back(static_cast<const CountedInstance*>(instance));
        });
        std::sort(instances.begin(), instances.end(), std::less<>());
        for (const CountedInstance* instance : instances)
            os << static_cast<const void*>(instance) << ' ' << API::Demangle(typeid(*instance).name())
               << std::endl;
        os << std::endl;
    } catch (const std::exception&) {
        // Exit goes on whatever happened to the report.
    }
}

}  // namespace API
