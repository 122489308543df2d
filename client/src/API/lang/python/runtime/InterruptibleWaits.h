// Ctrl-C during a call that waits for a server. The interpreter's thread keeps
// the interpreter lock while it waits for a reply, so Python's own signal
// handling never runs; instead the library's wait asks a hook at a short
// interval, and this hook runs the pending signal handlers. When one raises
// (KeyboardInterrupt, or whatever the program's own handler raises), the call
// is abandoned and its entry returns with that exception unchanged.
#pragma once

namespace PythonBinding {

// Installs the hook for the waits of the library in this module; idempotent.
void installInterruptibleWaits();

}  // namespace PythonBinding
