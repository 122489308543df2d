// The description of one physical interface of a test server.
//
// Wire form: LIST of eight elements: server id, physical interface id (each a
// RemoteId), the ids of the test interfaces on it (one INT64 or STRING array),
// interface type, link status, MAC address, vendor name, product name (STRING
// each). Every element is required: a shorter LIST is std::out_of_range and
// leaves the target unchanged.
#pragma once

#include <string>
#include <vector>

#include "flumen/rpc/Pack.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Server {

class PhysicalInterfaceDescriptor {
public:
    const RPC::RemoteId& getServerId() const { return serverId_; }
    void setServerId(const RPC::RemoteId& id) { serverId_ = id; }
    const RPC::RemoteId& getPhysicalInterfaceId() const { return physicalInterfaceId_; }
    void setPhysicalInterfaceId(const RPC::RemoteId& id) { physicalInterfaceId_ = id; }
    const std::vector<RPC::RemoteId>& getInterfaceIds() const { return interfaceIds_; }
    void setInterfaceIds(const std::vector<RPC::RemoteId>& ids) { interfaceIds_ = ids; }
    const std::string& getInterfaceType() const { return interfaceType_; }
    void setInterfaceType(const std::string& text) { interfaceType_ = text; }
    const std::string& getLinkStatus() const { return linkStatus_; }
    void setLinkStatus(const std::string& text) { linkStatus_ = text; }
    const std::string& getMACAddress() const { return macAddress_; }
    void setMACAddress(const std::string& text) { macAddress_ = text; }
    const std::string& getVendorName() const { return vendorName_; }
    void setVendorName(const std::string& text) { vendorName_ = text; }
    const std::string& getProductName() const { return productName_; }
    void setProductName(const std::string& text) { productName_ = text; }

    friend bool operator==(const PhysicalInterfaceDescriptor&, const PhysicalInterfaceDescriptor&) = default;

private:
    RPC::RemoteId serverId_;
    RPC::RemoteId physicalInterfaceId_;
    std::vector<RPC::RemoteId> interfaceIds_;
    std::string interfaceType_;
    std::string linkStatus_;
    std::string macAddress_;
    std::string vendorName_;
    std::string productName_;
};

RPC::RecursiveAttribute Pack(const PhysicalInterfaceDescriptor& descriptor);
void Unpack(const RPC::RecursiveAttribute& tree, PhysicalInterfaceDescriptor& descriptor);

}  // namespace Corvane::Communication::Server

namespace Corvane::RPC {

template <>
struct Codec<Communication::Server::PhysicalInterfaceDescriptor> {
    static RecursiveAttribute pack(const Communication::Server::PhysicalInterfaceDescriptor& d) {
        return Communication::Server::Pack(d);
    }
    static void unpack(const RecursiveAttribute& tree, Communication::Server::PhysicalInterfaceDescriptor& d) {
        Communication::Server::Unpack(tree, d);
    }
};

}  // namespace Corvane::RPC
