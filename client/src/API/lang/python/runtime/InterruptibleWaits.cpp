#include "InterruptibleWaits.h"

#include "PythonApi.h"
#include "ReplyWait.h"

namespace PythonBinding {

namespace {

bool keepWaiting() {
    // Python code may run only on a thread that holds the interpreter lock of
    // a live interpreter; any other wait goes on as without the hook.
    if (!Py_IsInitialized() || !PyGILState_Check()) return true;
    // An exception is pending already (a stop that some code swallowed): the
    // entry will raise it, so waiting on is pointless.
    if (PyErr_Occurred()) return false;
    return PyErr_CheckSignals() == 0;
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
