/*
 * Turns a monitor record into checked values, then applies them to a sample whose Impl holds the
 * time stamp, the interval and interfaces matched by name. Construction and update both read first
 * and apply after, so a malformed record throws before anything changes. UpdateCounters copies
 * another sample's current values through the same Apply. Finalize drops the Impl.
 */
#include "flumen/api/NetworkInfoMonitorResultData.h"

#include "flumen/api/AttributeTable.h"
#include "flumen/api/ChildObjects.h"
#include "flumen/communication/MalformedReply.h"
#include "flumen/api/Duration.h"
#include "flumen/api/NetworkInfoMonitorResultHistory.h"

namespace API {

namespace MD = Corvane::Communication::MobileDevice;

namespace Detail {

NetworkInfoMonitorSampleValues ReadNetworkInfoMonitorSample(const MD::NetworkInfoMonitorResultData& record,
                                                            const std::string& command) {
    // With command "NetworkInfoMonitorResultData", the message reads
    // "NetworkInfoMonitorResultData: a network-information sample without its time stamp".
    if (!record.timestamp)
        throw Corvane::Communication::MalformedReply(command + ": a network-information sample without its time stamp");
    // The interface list starts empty and is filled record by record; any malformed interface
    // throws from ReadInterfaceRecord.
    NetworkInfoMonitorSampleValues values{*record.timestamp, record.intervalDuration, {}};
    values.interfaces.reserve(record.networkInfo.interfaces.size());
    for (const MD::InterfaceExt& interface : record.networkInfo.interfaces)
        values.interfaces.push_back(ReadInterfaceRecord(interface));
    return values;
}

}  // namespace Detail

class NetworkInfoMonitorResultData::Impl {
public:
    explicit Impl(NetworkInfoMonitorResultData& owner) : owner(owner) {}

    // Cannot fail but for memory: the values were read before.
    void Apply(const Detail::NetworkInfoMonitorSampleValues& values) {
        // The time stamp and interval are overwritten, and interfaces are merged by name without
        // removals.
        timestamp = values.timestamp;
        intervalDuration = values.intervalDuration;
        for (const Detail::NetworkInterfaceValues& interface : values.interfaces) {
            // A name repeated within one record updates the interface that its first occurrence
            // created, so the last occurrence's values stay.
            if (NetworkInterface* known = Find(interface.name)) known->Update(interface);
            else interfaces.Add(new NetworkInterface(owner, interface));
        }
    }

    NetworkInterface* Find(const std::string& name) const {
        for (NetworkInterface* interface : interfaces.Get())
            if (interface->NameGet() == name) return interface;
        return nullptr;
    }

    // What a sample of the same time takes over: an interface reported twice
    // in one record is held once, with what it was reported with last.
    Detail::NetworkInfoMonitorSampleValues Values() const {
        // One entry per held interface, in the order of first appearance.
        Detail::NetworkInfoMonitorSampleValues values{timestamp, intervalDuration, {}};
        for (const NetworkInterface* interface : interfaces.Get()) values.interfaces.push_back(interface->ValuesGet());
        return values;
    }

    NetworkInfoMonitorResultData& owner;
    std::int64_t timestamp = 0;
    std::int64_t intervalDuration = 0;
    ChildObjects<NetworkInterface> interfaces;
};

// Reads the record before delegating, so the ResultSample base is never built for a malformed
// record.
NetworkInfoMonitorResultData::NetworkInfoMonitorResultData(NetworkInfoMonitorResultHistory& history,
                                                           const Record& record, ResultDataType type)
    : NetworkInfoMonitorResultData(
          history, Detail::ReadNetworkInfoMonitorSample(record, "NetworkInfoMonitorResultData"), type) {}

NetworkInfoMonitorResultData::NetworkInfoMonitorResultData(NetworkInfoMonitorResultHistory& history,
                                                           const Detail::NetworkInfoMonitorSampleValues& values,
                                                           ResultDataType type)
    : ResultSample(history, "NetworkInfoMonitorResultData", type), impl_(std::make_unique<Impl>(*this)) {
    impl_->Apply(values);
}

NetworkInfoMonitorResultData::~NetworkInfoMonitorResultData() = default;

const AttributeTable& NetworkInfoMonitorResultData::ClassAttributes() const {
    using Sample = NetworkInfoMonitorResultData;
    // Built once, on the first call, and shared by every sample; the entries read through the
    // sample passed in.
    static const AttributeTable table = [] {
        AttributeTableOf<Sample> table;
        table.Add("Snapshot.Type", &Sample::TypeGet);
        table.Add("Timestamp", [](const Sample& sample) {
            return MetaData::ToStringImpl(Duration(sample.TimestampGet()), MetaData::Identity<Duration>{});
        });
        table.Add("Number of interfaces", [](const Sample& sample) { return std::to_string(sample.InterfaceGet().size()); });
        return table;
    }();
    return table;
}

bool NetworkInfoMonitorResultData::Finalize() {
    impl_.reset();
    return ResultSample::Finalize();
}

// Reading may throw; Apply runs only after the whole record has been read.
void NetworkInfoMonitorResultData::update(const Record& record) {
    impl_->Apply(Detail::ReadNetworkInfoMonitorSample(record, "NetworkInfoMonitorResultData"));
}

// The newer sample's values were already checked when it was made, so only memory can fail here.
void NetworkInfoMonitorResultData::UpdateCounters(const NetworkInfoMonitorResultData& newer) noexcept {
    impl_->Apply(newer.impl_->Values());
}

std::int64_t NetworkInfoMonitorResultData::TimestampGet() const { return impl_->timestamp; }
std::int64_t NetworkInfoMonitorResultData::IntervalDurationGet() const { return impl_->intervalDuration; }
std::vector<NetworkInterface*> NetworkInfoMonitorResultData::InterfaceGet() const { return impl_->interfaces.Get(); }

}  // namespace API
