// Ctrl-C during a call that waits for a server. The interpreter's thread keeps
// the interpreter lock while it waits for a reply, so Python's own signal
// handling never runs; instead the library's wait asks a hook at a short
// interval, and this hook runs the pending signal handlers. When one raises
// (KeyboardInterrupt, or whatever the program's own handler raises), the call
// is abandoned and its entry returns with that exception unchanged.
//
// A handler runs in the middle of the waiting call, whose native code still
// uses the objects it was given and the lists it walks. So while handlers
// run, the module refuses to be entered: every entry raises RuntimeError and
// sends nothing (the waiting call then ends with that error if the handler
// lets it pass, or goes on waiting if the handler catches it), and an object
// that Python owns and drops meanwhile is destroyed only once the waiting
// call has returned. A handler that only raises or sets a flag is unaffected.
// Another thread that gets the interpreter lock while a handler runs (the
// handler sleeps, or joins it) is refused too, with an error that says so: it
// does not wait its turn, since a handler that waits for it would then never
// return.
#pragma once

#include "PythonApi.h"

#include <cstdint>

namespace PythonBinding {

struct TypeRecord;

// Installs the hook for the waits of the library in this module; idempotent.
void installInterruptibleWaits();

namespace WaitReentry {

// Non-zero while the hook runs signal handlers during a call.
extern int handlersRunning;
// True while destructions wait for the waiting call to return.
extern bool destructionsDeferred;

// Raises the RuntimeError of an entry called from a handler; returns null.
PyObject* refuse(const char* entry);

// Destroys the object of `type` at `address`, which Python owns, now; or,
// while handlers run, once the waiting call has returned, if the object with
// serial `serial` (0: the type tells none) still lives there then.
void destroyOwned(const TypeRecord& type, void* address, std::uint64_t serial);

// Runs the deferred destructions; the pending Python error, if any, is kept.
void runDeferredDestructions();

}  // namespace WaitReentry

// How every entry runs `body`: refused while handlers run during a wait, and
// followed by the destructions that waited for it.
template <class Body>
inline PyObject* guardedEntry(const char* entry, Body&& body) {
    if (WaitReentry::handlersRunning != 0) [[unlikely]]
        return WaitReentry::refuse(entry);
    PyObject* result = body();
    if (WaitReentry::destructionsDeferred) [[unlikely]]
        WaitReentry::runDeferredDestructions();
    return result;
}

}  // namespace PythonBinding
