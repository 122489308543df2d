/*
 * Represents a capture on the server. Construction sends the port's Capture.Add command and uses
 * the answer as this object's remote id, so the capture exists on the server before the object
 * does.
 */
#include "flumen/api/CaptureRawPacket.h"

#include "flumen/communication/CaptureCommands.h"
#include "flumen/api/FlumenPort.h"

namespace API {

namespace CC = Corvane::Communication;

CaptureRawPacket::CaptureRawPacket(FlumenPort& port)
    : AbstractObject(port, "CaptureRawPacket"),
      Corvane::RPC::ClientObject<CaptureRawPacket>(port.getClient(), port.send<CC::Capture::Add>()),
      port_(port) {}

CaptureRawPacket::~CaptureRawPacket() = default;

bool CaptureRawPacket::Initialize() { return AbstractObject::Initialize(); }

bool CaptureRawPacket::Finalize() { return AbstractObject::Finalize(); }

FlumenPort& CaptureRawPacket::GetFlumenPort() { return port_; }

}  // namespace API
