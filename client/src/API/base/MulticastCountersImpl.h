// The counters of multicast membership, written once for the IGMP and MLD
// protocol-wide and per-session counters: a server-side counters object made
// for the owner, whose last snapshot (time stamp and counter map) is kept
// whole and refreshed singly or batched. A counter missing from the snapshot
// is a std::runtime_error "Key not found in stats: <id>".
//
//   class IGMPProtocolInfo : public MulticastCountersImpl<IGMPProtocolInfo, IGMP::ProtocolInfo::Create, ...> {
//       IGMPProtocolInfo(IGMPProtocol& p) : MulticastCountersImpl(p, "IGMPProtocolInfo", kNames) {}
//       std::int64_t RxGet() const { return Count(100); }
//   };
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "flumen/rpc/Client.h"
#include "flumen/api/ResultSnapshotImpl.h"

namespace API {

// A counter as the description shows it.
struct MulticastCounterName {
    std::int32_t id;
    const char* attribute;
};

template <class Derived, class CreateCmd, class SnapshotCmd, class DestroyCmd>
class MulticastCountersImpl : public ResultSnapshotImpl<Derived, SnapshotCmd> {
    using Base = ResultSnapshotImpl<Derived, SnapshotCmd>;
    friend Base;

public:
    using Record = typename SnapshotCmd::result_type;
    using CounterMap = typename Record::CounterMap;

    // Registers "Refresh timestamp" and the counters, in table order.
    bool Initialize() override {
        if (!Base::Initialize()) return false;
        this->RegisterAttributeImpl("Refresh timestamp",
                                    [this] { return std::to_string(this->RefreshTimestampGet()); });
        for (const MulticastCounterName& counter : names_)
            this->RegisterAttributeImpl(counter.attribute, [this, id = counter.id] { return std::to_string(Count(id)); });
        return true;
    }
    // Sends the destroy command and waits.
    bool Finalize() override {
        this->Target().getClient().template send<DestroyCmd>(this->Target().getRemoteId());
        return Base::Finalize();
    }

    // The server's counters object and its connection.
    const Corvane::RPC::RemoteId& getRemoteId() const { return this->Target().getRemoteId(); }
    Corvane::RPC::Client& getClient() const { return this->Target().getClient(); }

    std::int64_t Count(std::int32_t id) const {
        if (const std::int64_t* count = counters_.find(id)) return *count;
        throw std::runtime_error("Key not found in stats: " + std::to_string(id));
    }

protected:
    // Creates the server side on the owner's connection and takes its first
    // snapshot; when that fails, the server side is destroyed again.
    template <class Owner>
    MulticastCountersImpl(Owner& owner, const std::string& metaDataName, std::span<const MulticastCounterName> names)
        : Base(owner, metaDataName, owner.getClient(), owner.template send<CreateCmd>()), names_(names) {
        try {
            Base::RefreshImpl();
        } catch (...) {
            this->Target().getClient().template send_no_return<DestroyCmd>(this->Target().getRemoteId());
            throw;
        }
    }

private:
    CounterMap PrepareResult(const Record& record) { return record.counters; }
    void CommitResult(CounterMap&& counters) noexcept { counters_ = std::move(counters); }

    std::span<const MulticastCounterName> names_;
    CounterMap counters_;
};

}  // namespace API
