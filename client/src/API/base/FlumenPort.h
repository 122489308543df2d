// A virtual test port on a test interface: the parent of every per-port object
// (layer configuration, streams, receivers, captures, sessions, ...). Created
// only by its test interface, which owns it; destroying it releases its
// children and then the port on the server.
//
// Its calls go through the test interface's connection, with the port's id.
// The maximum frame size (MDL) is the largest Ethernet frame in bytes that the
// port may send, header included, CRC, preamble and gap not.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ClientObject.h"
#include "FlumenObject.h"
#include "Proxy.h"

namespace API {

class Capability;
class CaptureRawPacket;
class EthernetConfiguration;
class FlumenInterface;
class FlumenPortResultHistory;
class FlumenPortResultSnapshot;
class FlumenServer;

class FlumenPort : public AbstractObject,
                   public Corvane::RPC::ClientObject<FlumenPort>,
                   public proxy::Proxiable<FlumenPort> {
public:
    // Sends "Port.Create" with the interface's id and "<user>@<host>"; its
    // failure passes out and nothing remains.
    explicit FlumenPort(FlumenInterface& interface);
    ~FlumenPort() override;

    // Registers the description attributes "Name", "MDL" and "Maximum MDL".
    bool Initialize() override;
    // Releases every child (newest kind and newest child first), then sends
    // "Port.Destroy" without waiting; never fails.
    bool Finalize() override;

    // ---- links to the interface and the server ---------------------------

    FlumenInterface& GetFlumenInterface();
    FlumenServer* ServerGet();
    std::string InterfaceNameGet() const;
    std::int64_t InterfaceSpeedGet() const;
    std::int64_t InterfaceSwitchIdGet() const;

    // ---- maximum frame size ------------------------------------------------

    std::uint32_t MDLGet() const;
    std::uint32_t MDLMaximumGet() const;
    // Not checked here: the server refuses a value it does not accept.
    void MDLSet(std::uint32_t mdl);

    // ---- traffic -------------------------------------------------------------

    // Starts (stops) every stream and schedulable object of the port.
    void Start();
    void Stop();

    // ---- results ---------------------------------------------------------------

    // The port's counters and their history, each made (and fetched) on first
    // use and kept; a failed first fetch leaves none, and the next call tries again.
    FlumenPortResultSnapshot* ResultGet();
    FlumenPortResultHistory* ResultHistoryGet();
    // Clears the result objects that exist, then the counters on the server.
    void ResultClear();

    // ---- capabilities ------------------------------------------------------------
    // Built on the first call from the server's report and the entries older
    // servers do not report; never refreshed.

    std::vector<Capability*> CapabilityListGet() const;
    // ConfigError (UnsupportedConfig) when no capability has exactly this name.
    Capability* CapabilityGetByName(const std::string& name) const;
    // False for an unknown name, and whenever the look-up meets an
    // UnsupportedConfig (building the list included); other errors pass.
    bool CapabilityIsSupported(const std::string& name) const;

    // ---- layers ------------------------------------------------------------------
    // One Ethernet layer 2, made once and kept for the port's life; layer 2.5
    // and layer 3 objects need it.

    // Layer2AlreadySet when the port has its layer 2.
    EthernetConfiguration* Layer2EthIISet();
    // Layer2NotSet without a layer 2; Layer2EthIINotSet when it is not Ethernet.
    EthernetConfiguration* Layer2EthIIGet();

    // ---- per-port objects ------------------------------------------------------
    // One family per kind: Add creates and keeps a child, Get lists them in
    // the order of adding, Remove releases one (a child of another port is
    // left alone).

    CaptureRawPacket* RxCaptureBasicAdd();
    std::vector<CaptureRawPacket*> RxCaptureBasicGet();
    void RxCaptureBasicRemove(CaptureRawPacket& capture);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
