// One network interface card port of a test server: a trunk, whose member
// ports are test interfaces, or a non-trunk or USB interface with a single
// test interface. It answers from the record the server reported and owns the
// test interfaces; it never talks to the server itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/communication/ServerTypes.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/LinkStatus.h"
#include "flumen/api/LinkType.h"
#include "flumen/api/PhysicalInterfaceType.h"

namespace API {

class FlumenInterface;
class FlumenServer;

class PhysicalInterface : public AbstractObject, public Corvane::RPC::ClientObject<PhysicalInterface> {
public:
    using Descriptor = Corvane::Communication::Server::PhysicalInterfaceDescriptor;

    // Called by the server, which owns the new object; its id is the number
    // of physical interfaces the server holds at this moment.
    PhysicalInterface(FlumenServer& server, const Descriptor& record, const std::string& name);
    ~PhysicalInterface() override;

    // Registers the description attributes and creates the test interfaces:
    // one per interface id of a trunk (indexes 1, 2, ...), one for the first
    // id of any other type (index 0). An unknown type text raises
    // ParseEnumException; a non-trunk record without ids std::out_of_range.
    bool Initialize() override;
    // Releases the test interfaces, last first; nothing is sent.
    bool Finalize() override;

    std::string NameGet() const;
    int IdGet() const;
    // Parsed from the record on every call (letter case ignored).
    PhysicalInterfaceType TypeGet() const;
    // As the server sent them.
    const std::string& MacAddressGet() const;
    const std::string& VendorNameGet() const;
    const std::string& ProductNameGet() const;
    std::vector<FlumenInterface*> FlumenInterfaceGet();
    std::size_t FlumenInterfaceCountGet() const;
    LinkStatus LinkStatusGet() const;
    // Ethernet for "trunk" and "nontrunk", USB for "usb", compared exactly;
    // any other text raises ParseEnumException "Invalid InterfaceType: <text>".
    LinkType LinkTypeGet() const;
    FlumenServer& GetFlumenServer();

    // Replaces the record; name, id and test interfaces stay. For the server's Update.
    void updateDescriptor(const Descriptor& record);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
