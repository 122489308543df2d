/*
 * Creates a test interface's packet dump on the server and binds the client object to the remote
 * id the create request returns; Initialize and Finalize add nothing to the base's.
 */
#include "flumen/api/PacketDump.h"

#include "flumen/communication/CaptureCommands.h"
#include "flumen/api/FlumenInterface.h"
#include "flumen/api/RequiredCommand.h"

namespace API {

namespace CC = Corvane::Communication;

namespace {
Corvane::RPC::RemoteId CreateRemote(const FlumenInterface& interface) {
    // Runs in the constructor's base initializer, so a server without the command fails
    // construction before any create request is sent.
    Detail::RequireCommand<CC::PacketDump::Create>(interface.getClient(), "PacketDump");
    return interface.send<CC::PacketDump::Create>();
}
}  // namespace

PacketDump::PacketDump(FlumenInterface& interface)
    : AbstractObject(interface, "PacketDump"),
      Corvane::RPC::ClientObject<PacketDump>(interface.getClient(), CreateRemote(interface)),
      interface_(interface) {}

PacketDump::~PacketDump() = default;

bool PacketDump::Initialize() { return AbstractObject::Initialize(); }

bool PacketDump::Finalize() { return AbstractObject::Finalize(); }

FlumenInterface& PacketDump::GetFlumenInterface() { return interface_; }

}  // namespace API
