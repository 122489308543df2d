#include "InterruptibleWaits.h"

#include "CollectorPause.h"
#include "flumen/rpc/ReplyWait.h"
#include "TypeRecord.h"

#include <cstdio>
#include <deque>
#include <utility>

namespace PythonBinding {

namespace WaitReentry {

int handlersRunning = 0;
bool destructionsDeferred = false;

namespace {

// The thread whose wait runs the handlers (the main thread), while they run.
unsigned long handlersThread = 0;

struct Deferred {
    const TypeRecord* type;
    void* address;
    std::uint64_t serial;
};

std::deque<Deferred>& deferred() {
    static std::deque<Deferred> all;
    return all;
}

void destroyNow(const TypeRecord& type, void* address) {
    if (!type.deleter) {
        std::printf("flumen: memory leak of type '%s', no destructor found.\n", type.readableName().c_str());
        return;
    }
    try {
        type.deleter(address);
    } catch (...) {
        // A destructor that throws cannot be reported from here.
    }
}

}  // namespace

PyObject* refuse(const char* entry) {
    if (PyThread_get_thread_ident() != handlersThread) {
        // A handler let go of the interpreter lock (a sleep, a join) and another thread came in.
        PyErr_Format(PyExc_RuntimeError,
                     "%s: the flumen API cannot be used from another thread while a signal handler runs during a "
                     "call of the main thread that waits for a server; call it once that call has returned",
                     entry);
        return nullptr;
    }
    PyErr_Format(PyExc_RuntimeError,
                 "%s: the flumen API cannot be used from a signal handler while another of its calls waits "
                 "for a server; raise or set a flag in the handler, and call the API after the waiting call "
                 "has returned",
                 entry);
    return nullptr;
}

void destroyOwned(const TypeRecord& type, void* address, std::uint64_t serial) {
    if (handlersRunning == 0) {
        destroyNow(type, address);
        runDeferredDestructions();
        return;
    }
    deferred().push_back({&type, address, serial});
    destructionsDeferred = true;
}

void runDeferredDestructions() {
    static bool running = false;
    if (handlersRunning != 0 || running || deferred().empty()) return;
    running = true;
    // A destructor may send and wait: it must not find an error pending.
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    while (!deferred().empty()) {
        const Deferred next = deferred().front();
        deferred().pop_front();
        // An object that its owner destroyed meanwhile is left alone.
        if (next.serial == 0 || next.type->liveSerialOf(next.address) == next.serial)
            destroyNow(*next.type, next.address);
    }
    destructionsDeferred = false;
    PyErr_Restore(type, value, traceback);
    running = false;
}

}  // namespace WaitReentry

namespace {

bool keepWaiting() {
    // Python code may run only on a thread that holds the interpreter lock of
    // a live interpreter; any other wait goes on as without the hook.
    if (!Py_IsInitialized() || !PyGILState_Check()) return true;
    // An exception is pending already (a stop that some code swallowed): the
    // entry will raise it, so waiting on is pointless.
    if (PyErr_Occurred()) return false;
    // A collection that the handlers' code started would run its finalizers
    // here, where the API refuses them; paused, they run after the call.
    const CollectorPause pause;
    WaitReentry::handlersThread = PyThread_get_thread_ident();
    ++WaitReentry::handlersRunning;
    const int status = PyErr_CheckSignals();
    --WaitReentry::handlersRunning;
    return status == 0;
}

// After finalisation there is no interpreter to ask.
void uninstall() { Corvane::RPC::SetWaitHook(nullptr); }

}  // namespace

void installInterruptibleWaits() {
    static const bool installed = [] {
        Corvane::RPC::SetWaitHook(&keepWaiting);
        Py_AtExit(uninstall);
        return true;
    }();
    (void)installed;
}

}  // namespace PythonBinding
