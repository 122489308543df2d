/*
 * Mirrors one physical interface of a test server from the record the server sent. The Impl holds
 * that record, a name and an id fixed at construction, and the test interfaces that Initialize
 * makes from the record's interface ids. Getters read the Impl, so none may run after Finalize
 * releases it; updateDescriptor swaps the record but never the children.
 */
#include "flumen/api/PhysicalInterface.h"

#include "flumen/api/ChildObjects.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenInterface.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/logging/Logger.h"

namespace API {

struct PhysicalInterface::Impl {
    FlumenServer& server;
    const std::int32_t id;
    Descriptor record;
    const std::string name;
    ChildObjects<FlumenInterface> interfaces;
};

PhysicalInterface::PhysicalInterface(FlumenServer& server, const Descriptor& record, const std::string& name)
    : AbstractObject(server, "PhysicalInterface"),
      Corvane::RPC::ClientObject<PhysicalInterface>(server.getClient(), record.getPhysicalInterfaceId()),
      impl_(new Impl{server, static_cast<std::int32_t>(server.PhysicalInterfacesGet().size()), record, name, {}}) {
    FLUMEN_LOG(TRACE) << "Created PhysicalInterface: " << static_cast<const void*>(this);
}

PhysicalInterface::~PhysicalInterface() = default;

bool PhysicalInterface::Initialize() {
    RegisterAttribute("Name", &PhysicalInterface::NameGet);
    RegisterAttributeImpl("Type", [this] { return ConvertPhysicalInterfaceTypeToString(TypeGet()); });
    RegisterAttribute("NumberOfInterfaces", &PhysicalInterface::FlumenInterfaceCountGet);
    RegisterAttributeImpl("LinkStatus", [this] { return ConvertLinkStatusToString(LinkStatusGet()); });

    const auto& ids = impl_->record.getInterfaceIds();
    // The type text is parsed ignoring case. A trunk with ids {7, 9} gets children with indexes 1
    // and 2, while any other type uses ids.at(0) with index 0, so extra ids go unused and an empty
    // list throws.
    if (ParsePhysicalInterfaceType(impl_->record.getInterfaceType()) == PhysicalInterfaceType::Trunk) {
        for (std::size_t i = 0; i < ids.size(); ++i)
            impl_->interfaces.Add(new FlumenInterface(*this, ids[i], static_cast<int>(i + 1)));
    } else {
        impl_->interfaces.Add(new FlumenInterface(*this, ids.at(0), 0));
    }
    return AbstractObject::Initialize();
}

bool PhysicalInterface::Finalize() {
    // Guarded so that a second Finalize only runs the base's; the children are cleared while the
    // Impl that holds them still exists.
    if (impl_) {
        impl_->interfaces.Clear();
        impl_.reset();
    }
    return AbstractObject::Finalize();
}

std::string PhysicalInterface::NameGet() const { return impl_->name; }

int PhysicalInterface::IdGet() const { return impl_->id; }

PhysicalInterfaceType PhysicalInterface::TypeGet() const {
    return ParsePhysicalInterfaceType(impl_->record.getInterfaceType());
}

const std::string& PhysicalInterface::MacAddressGet() const { return impl_->record.getMACAddress(); }

const std::string& PhysicalInterface::VendorNameGet() const { return impl_->record.getVendorName(); }

const std::string& PhysicalInterface::ProductNameGet() const { return impl_->record.getProductName(); }

std::vector<FlumenInterface*> PhysicalInterface::FlumenInterfaceGet() { return impl_->interfaces.Get(); }

std::size_t PhysicalInterface::FlumenInterfaceCountGet() const { return impl_->interfaces.size(); }

LinkStatus PhysicalInterface::LinkStatusGet() const { return ParseLinkStatus(impl_->record.getLinkStatus()); }

LinkType PhysicalInterface::LinkTypeGet() const {
    const std::string& type = impl_->record.getInterfaceType();
    // Compared exactly, unlike TypeGet: a record saying "Trunk" parses as a type but throws here.
    if (type == "trunk" || type == "nontrunk") return LinkType::Ethernet;
    if (type == "usb") return LinkType::USB;
    throw PrivateExceptions::ParseEnumException("Invalid InterfaceType: " + type);
}

FlumenServer& PhysicalInterface::GetFlumenServer() { return impl_->server; }

void PhysicalInterface::updateDescriptor(const Descriptor& record) { impl_->record = record; }

}  // namespace API
