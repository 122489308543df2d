/*
 * Adds one VLAN tag to a port on construction, then reads and writes it through a handle chosen by
 * server generation. If the client knows the GetCount command, the tag is addressed by its index;
 * otherwise the per-port commands are used and the TPID is held in the client. VLANTag keeps ID,
 * priority and drop eligible in optional caches in its Impl, filled on the first read and on each
 * set the server took, while the TPID goes to the handle every time. The "TPID" attribute shows it
 * as hex text.
 */
#include "flumen/api/VLANTag.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "flumen/communication/VLANCommands.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

namespace CC = Corvane::Communication;

namespace Detail {
namespace {

// The server's tag, as each server generation addresses it.
class RemoteVLANTag {
public:
    // One implementation per server generation, so VLANTag's getters and setters never branch on
    // the generation themselves.
    virtual ~RemoteVLANTag() = default;
    virtual int getProtocolId() = 0;
    virtual void setProtocolId(int tpid) = 0;
    virtual int getId() = 0;
    virtual void setId(int id) = 0;
    virtual int getPriority() = 0;
    virtual void setPriority(int priority) = 0;
    virtual bool getDropEligible() = 0;
    virtual void setDropEligible(bool dropEligible) = 0;
};

// A stacking server: the tag is addressed by its position on the port.
class RemoteVLANTag_WithStacking : public RemoteVLANTag {
public:
    RemoteVLANTag_WithStacking(FlumenPort& port, int index) : port_(port), index_(index) {}

    // Each command carries the tag's index, so several stacked tags on one port stay apart.
    int getProtocolId() override { return port_.send<CC::VLAN::GetProtocolIdByIndex>(index_); }
    void setProtocolId(int tpid) override { port_.send<CC::VLAN::SetProtocolIdByIndex>(index_, tpid); }
    int getId() override { return port_.send<CC::VLAN::GetIdByIndex>(index_); }
    void setId(int id) override { port_.send<CC::VLAN::SetIdByIndex>(index_, id); }
    int getPriority() override { return port_.send<CC::VLAN::GetPriorityByIndex>(index_); }
    void setPriority(int priority) override { port_.send<CC::VLAN::SetPriorityByIndex>(index_, priority); }
    bool getDropEligible() override { return port_.send<CC::VLAN::GetDropEligibleByIndex>(index_); }
    void setDropEligible(bool value) override { port_.send<CC::VLAN::SetDropEligibleByIndex>(index_, value); }

private:
    FlumenPort& port_;
    const std::int32_t index_;
};

// An older server: one tag per port, and the TPID lives in the client.
class RemoteVLANTag_WithoutStacking : public RemoteVLANTag {
public:
    RemoteVLANTag_WithoutStacking(FlumenPort& port, int tpid) : port_(port), tpid_(tpid) {}

    // The TPID is never sent on this path: it starts at the value given at construction and
    // changes only in the client.
    int getProtocolId() override { return tpid_; }
    void setProtocolId(int tpid) override { tpid_ = tpid; }
    int getId() override { return port_.send<CC::VLAN::GetId>(); }
    void setId(int id) override { port_.send<CC::VLAN::SetId>(id); }
    int getPriority() override { return port_.send<CC::VLAN::GetPriority>(); }
    void setPriority(int priority) override { port_.send<CC::VLAN::SetPriority>(priority); }
    bool getDropEligible() override { return port_.send<CC::VLAN::GetDropEligible>(); }
    void setDropEligible(bool value) override { port_.send<CC::VLAN::SetDropEligible>(value); }

private:
    FlumenPort& port_;
    int tpid_;
};

// The standard IEEE 802.1Q TPID, used as the client-side starting value on servers without
// stacking.
constexpr int kDefaultProtocolId = 0x8100;

std::unique_ptr<RemoteVLANTag> AddRemoteTag(FlumenPort& port) {
    // The tag is added first, so on a stacking server the count asked next already includes it.
    port.send<CC::VLAN::AddVLANTag>();
    if (!port.getClient().hasCommandImpl(CC::WireName<CC::VLAN::GetCount>()))
        return std::make_unique<RemoteVLANTag_WithoutStacking>(port, kDefaultProtocolId);
    // The new tag is the port's last.
    const int index = port.send<CC::VLAN::GetCount>() - 1;
    return std::make_unique<RemoteVLANTag_WithStacking>(port, index);
}

}  // namespace
}  // namespace Detail

struct VLANTag::Impl {
    // Building remote sends the add command, so a failure there propagates out of the VLANTag
    // constructor.
    explicit Impl(FlumenPort& port) : port(port), remote(Detail::AddRemoteTag(port)) {}

    // The cached value, else the server's (then cached); a failed call caches nothing.
    template <class T, class Get>
    static T Cached(std::optional<T>& cache, Get get) {
        if (!cache) cache = get();
        return *cache;
    }
    // Caches the value once the server took it.
    template <class T, class Set>
    static void Confirmed(std::optional<T>& cache, T value, Set set) {
        Detail::SendChanging([&] { set(value); }, cache);
        // This assignment is reached only when SendChanging returns, so a set that throws does not
        // cache the new value here.
        cache = value;
    }

    FlumenPort& port;
    std::unique_ptr<Detail::RemoteVLANTag> remote;
    std::optional<int> id;
    std::optional<int> priority;
    std::optional<bool> dropEligible;
};

VLANTag::VLANTag(FlumenPort& port) : Layer25Configuration(port, "VLANTag"), impl_(std::make_unique<Impl>(port)) {}

VLANTag::~VLANTag() = default;

bool VLANTag::Initialize() {
    RegisterAttribute("ID", &VLANTag::IDGet);
    RegisterAttribute("TPID", &VLANTag::ProtocolIDText);
    RegisterAttribute("Priority", &VLANTag::PriorityGet);
    RegisterAttribute("DropEligible", &VLANTag::DropEligibleGet);
    return Layer25Configuration::Initialize();
}

bool VLANTag::Finalize() {
    // Releases the Impl, with the generation handle and the caches, before the base's own
    // finalization.
    impl_.reset();
    return Layer25Configuration::Finalize();
}

int VLANTag::IDGet() const {
    // Only the first read goes to the server; later reads return the cached ID until a confirmed
    // set replaces it.
    return Impl::Cached(impl_->id, [this] { return impl_->remote->getId(); });
}

void VLANTag::IDSet(int id) {
    Impl::Confirmed(impl_->id, id, [this](int value) { impl_->remote->setId(value); });
}

int VLANTag::PriorityGet() const {
    return Impl::Cached(impl_->priority, [this] { return impl_->remote->getPriority(); });
}

void VLANTag::PrioritySet(int priority) {
    Impl::Confirmed(impl_->priority, priority, [this](int value) { impl_->remote->setPriority(value); });
}

bool VLANTag::DropEligibleGet() const {
    return Impl::Cached(impl_->dropEligible, [this] { return impl_->remote->getDropEligible(); });
}

void VLANTag::DropEligibleSet(bool dropEligible) {
    Impl::Confirmed(impl_->dropEligible, dropEligible, [this](bool value) { impl_->remote->setDropEligible(value); });
}

// Not cached: a stacking server is asked every time, and an older server's handle returns the
// client-held value, 0x8100 until set.
int VLANTag::ProtocolIDGet() const { return impl_->remote->getProtocolId(); }

// On an older server this only changes the client-held value; nothing is sent.
void VLANTag::ProtocolIDSet(int tpid) { impl_->remote->setProtocolId(tpid); }

std::string VLANTag::ProtocolIDText() const {
    char text[16];
    // Pads to four digits: 0x8100 gives "0x8100" and 0x12 gives "0x0012". Sixteen bytes hold "0x",
    // eight digits and the terminator.
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(ProtocolIDGet()));
    return text;
}

}  // namespace API
