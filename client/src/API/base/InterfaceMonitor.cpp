/*
 * Creates the server's monitor for a test interface and keeps a reference to that interface; it
 * adds no behaviour to the AbstractObject base.
 */
#include "flumen/api/InterfaceMonitor.h"

#include "flumen/communication/CaptureCommands.h"
#include "flumen/api/FlumenInterface.h"
#include "flumen/api/RequiredCommand.h"

namespace API {

namespace CC = Corvane::Communication;

namespace {
// Runs inside the base initializer list, so the support check and Create both happen before the
// ClientObject base receives its id.
Corvane::RPC::RemoteId CreateRemote(const FlumenInterface& interface) {
    Detail::RequireCommand<CC::InterfaceMonitor::Create>(interface.getClient(), "InterfaceMonitor");
    return interface.send<CC::InterfaceMonitor::Create>();
}
}  // namespace

InterfaceMonitor::InterfaceMonitor(FlumenInterface& interface)
    : AbstractObject(interface, "InterfaceMonitor"),
      Corvane::RPC::ClientObject<InterfaceMonitor>(interface.getClient(), CreateRemote(interface)),
      interface_(interface) {}

InterfaceMonitor::~InterfaceMonitor() = default;

bool InterfaceMonitor::Initialize() { return AbstractObject::Initialize(); }

bool InterfaceMonitor::Finalize() { return AbstractObject::Finalize(); }

FlumenInterface& InterfaceMonitor::GetFlumenInterface() { return interface_; }

}  // namespace API
