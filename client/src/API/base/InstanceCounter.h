// Accounting of live API objects: every API object enters a process-wide set
// of live instances for its lifetime, and at process exit the objects still
// alive are reported on standard error.
#pragma once

#include <cstddef>
#include <iosfwd>

namespace API {

class CountedInstance {
public:
    CountedInstance();
    CountedInstance(const CountedInstance&);
    CountedInstance& operator=(const CountedInstance&) { return *this; }
    virtual ~CountedInstance();
};

// True while `instance` is the counted part of a live object. Lets a binding
// refuse an object that was destroyed behind its back.
bool IsLiveInstance(const CountedInstance* instance);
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
