/*
 * Converts a physical interface descriptor to and from its wire form, a list of eight fields in a
 * fixed order: server id, physical interface id, interface ids, then five texts. Pack and Unpack
 * must keep that same order.
 */
#include "flumen/communication/ServerTypes.h"

#include "flumen/communication/FixedRecord.h"

namespace Corvane::Communication::Server {

RPC::RecursiveAttribute Pack(const PhysicalInterfaceDescriptor& d) {
    return RPC::Detail::PackStruct(d.getServerId(), d.getPhysicalInterfaceId(), d.getInterfaceIds(),
                                   d.getInterfaceType(), d.getLinkStatus(), d.getMACAddress(), d.getVendorName(),
                                   d.getProductName());
}

void Unpack(const RPC::RecursiveAttribute& tree, PhysicalInterfaceDescriptor& descriptor) {
    const auto& fields = Detail::RequireFields(tree, 8, "PhysicalInterfaceDescriptor");
    RPC::RemoteId serverId;
    RPC::RemoteId physicalInterfaceId;
    std::vector<RPC::RemoteId> interfaceIds;
    std::string interfaceType, linkStatus, macAddress, vendorName, productName;
    RPC::Unpack(fields[0], serverId);
    RPC::Unpack(fields[1], physicalInterfaceId);
    RPC::Unpack(fields[2], interfaceIds);
    RPC::Unpack(fields[3], interfaceType);
    RPC::Unpack(fields[4], linkStatus);
    RPC::Unpack(fields[5], macAddress);
    RPC::Unpack(fields[6], vendorName);
    RPC::Unpack(fields[7], productName);

    // Fields are read into locals and set on a fresh descriptor, which is assigned last, so an
    // Unpack that throws midway leaves the caller's descriptor as it was.
    PhysicalInterfaceDescriptor read;
    read.setServerId(serverId);
    read.setPhysicalInterfaceId(physicalInterfaceId);
    read.setInterfaceIds(interfaceIds);
    read.setInterfaceType(interfaceType);
    read.setLinkStatus(linkStatus);
    read.setMACAddress(macAddress);
    read.setVendorName(vendorName);
    read.setProductName(productName);
    descriptor = read;
}

}  // namespace Corvane::Communication::Server
