// One sample of a network-information monitor: the time the endpoint's agent
// took it, the length of its interval and the device's network interfaces at
// that moment. Its history owns it; the history's description and refresh do
// not reach it. Its interfaces are updated in place, matched by name, while
// it is the history's newest sample and a fetch brings its time again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/communication/NetworkInfoMonitorTypes.h"
#include "flumen/api/NetworkInterface.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultSample.h"


namespace API {

class NetworkInfoMonitorResultHistory;

namespace Detail {

// A sample record read completely; what it reports of each interface is
// checked before any object is touched. The device-wide properties of the
// record are read by nobody and not kept.
struct NetworkInfoMonitorSampleValues {
    std::int64_t timestamp = 0;
    std::int64_t intervalDuration = 0;
    std::vector<NetworkInterfaceValues> interfaces;
};

// A record without its time stamp, or with a malformed interface, is a
// MalformedReply that `command` begins.
NetworkInfoMonitorSampleValues ReadNetworkInfoMonitorSample(
    const Corvane::Communication::MobileDevice::NetworkInfoMonitorResultData& record, const std::string& command);

}  // namespace Detail

class NetworkInfoMonitorResultData : public ResultSample, public proxy::Proxiable<NetworkInfoMonitorResultData> {
public:
    using Record = Corvane::Communication::MobileDevice::NetworkInfoMonitorResultData;

    // Reads the record first: a malformed one makes no sample.
    NetworkInfoMonitorResultData(NetworkInfoMonitorResultHistory& history, const Record& record, ResultDataType type);
    NetworkInfoMonitorResultData(NetworkInfoMonitorResultHistory& history,
                                 const Detail::NetworkInfoMonitorSampleValues& values, ResultDataType type);
    ~NetworkInfoMonitorResultData() override;

    // "Snapshot.Type", "Timestamp" and "Number of interfaces".
    const AttributeTable& ClassAttributes() const override;
    bool Finalize() override;

    // Takes over a newer record of the same time: time stamp, interval and
    // interfaces (known names updated in place, new ones appended, none
    // removed). A malformed record changes nothing.
    void update(const Record& record);
    // The same, from a sample made of such a record.
    void UpdateCounters(const NetworkInfoMonitorResultData& newer) noexcept;

    std::int64_t TimestampGet() const;
    std::int64_t IntervalDurationGet() const;
    // In order of first appearance.
    std::vector<NetworkInterface*> InterfaceGet() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
