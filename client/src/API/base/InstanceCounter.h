// Accounting of live API objects: every API object enters a process-wide set
// of live instances for its lifetime, and at process exit the objects still
// alive are reported on standard error.
//
// Every instance has a serial number, unique in the process and never used
// again, so that an object can be told from one that later took its address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace API {

class CountedInstance {
public:
    CountedInstance();
    CountedInstance(const CountedInstance&);
    CountedInstance& operator=(const CountedInstance&) { return *this; }
    virtual ~CountedInstance();

    // This instance's serial number: 1 or more. A copy gets a serial of its own.
    std::uint64_t InstanceSerialGet() const { return serial_; }

private:
    std::uint64_t serial_ = 0;
};

// True while `instance` is the counted part of a live object. Lets a binding
// refuse an object that was destroyed behind its back. Only the address is
// compared: an object that took the address of a dead one passes.
bool IsLiveInstance(const CountedInstance* instance);
// True while the live instance at `instance` is the one with serial `serial`.
bool IsLiveInstance(const CountedInstance* instance, std::uint64_t serial);
// The serial of the live instance at `instance`; 0 when none lives there.
// Reads nothing of the object, which may be gone.
std::uint64_t LiveInstanceSerial(const CountedInstance* instance);
// Number of live instances.
std::size_t LiveInstanceCount();

class LeakChecker {
public:
    // The single checker, made on first use; its report runs when it is
    // destroyed at process exit.
    static LeakChecker& Instance();

    void Push(const CountedInstance* instance);
    void Pop(const CountedInstance* instance);
    // Nothing when no instance is alive; otherwise a blank line,
    // "*** Leaks detected! ***", one line per live instance in ascending
    // address order (address and type) and a blank line.
    void ReportLeaks();
    void ReportLeaks(std::ostream& os);

    LeakChecker(const LeakChecker&) = delete;
    LeakChecker& operator=(const LeakChecker&) = delete;

private:
    LeakChecker();
    ~LeakChecker();
};

}  // namespace API
