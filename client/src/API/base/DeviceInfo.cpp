/*
 * Supplies a wireless endpoint's device details, each getter sending one mobile-device command
 * through the endpoint. It also owns the device's network information and its monitors. Impl holds
 * the endpoint reference, the network information created along with Impl, and the monitor list.
 * Finalize drops Impl, and no getter or monitor method can be used after it.
 */
#include "flumen/api/DeviceInfo.h"

#include "flumen/api/ChildObject.h"
#include "flumen/api/ChildObjects.h"
#include "flumen/communication/MobileDeviceCommands.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/NetworkInfo.h"
#include "flumen/api/NetworkInfoMonitor.h"
#include "flumen/api/WirelessEndpoint.h"

namespace API {

namespace MD = Corvane::Communication::MobileDevice;

// The switch has no default, so a value outside the enum falls through to the invalid text below.
std::ostream& operator<<(std::ostream& out, DeviceOsType type) {
    switch (type) {
        case DeviceOsType::Android:
            return out << "Android";
        case DeviceOsType::iOS:
            return out << "iOS";
        case DeviceOsType::OSx:
            return out << "OSx";
        case DeviceOsType::Linux:
            return out << "Linux";
        case DeviceOsType::Windows:
            return out << "Windows";
        case DeviceOsType::Unknown:
            return out << "Unknown";
    }
    return out << "(Invalid: " << static_cast<std::int32_t>(type) << ")";
}

namespace {

// Maps the wire's operating-system code to the public enum. Any code not listed leaves the switch
// and throws.
DeviceOsType ConvertOsType(MD::OsType code) {
    switch (code) {
        case MD::OsType::iOS:
            return DeviceOsType::iOS;
        case MD::OsType::Android:
            return DeviceOsType::Android;
        case MD::OsType::OSx:
            return DeviceOsType::OSx;
        case MD::OsType::Linux:
            return DeviceOsType::Linux;
        case MD::OsType::Windows:
            return DeviceOsType::Windows;
        case MD::OsType::Unknown:
            return DeviceOsType::Unknown;
    }
    throw InvalidEnumerator(code);
}

}  // namespace

class DeviceInfo::Impl {
public:
    // The network information is created here, and ChildObject takes ownership of it. If its
    // constructor throws, so does the DeviceInfo constructor.
    Impl(WirelessEndpoint& endpoint, DeviceInfo& self) : endpoint(endpoint), networkInfo(new NetworkInfo(endpoint, self)) {}

    WirelessEndpoint& endpoint;
    ChildObject<NetworkInfo> networkInfo;
    // Declared last: released first, the newest monitor first.
    ChildObjects<NetworkInfoMonitor> monitors;
};

// impl_ is made in the body, after the AbstractObject base, because Impl hands *this to the
// network information.
DeviceInfo::DeviceInfo(WirelessEndpoint& endpoint) : AbstractObject(endpoint, "DeviceInfo") {
    impl_ = std::make_unique<Impl>(endpoint, *this);
}

DeviceInfo::~DeviceInfo() = default;

// Each attribute asks the agent when it is read. The network information and the monitors are not
// attributes.
bool DeviceInfo::Initialize() {
    RegisterAttribute("DeviceBatteryLevel", &DeviceInfo::BatteryLevelGet);
    RegisterAttribute("DeviceOsType", &DeviceInfo::OsTypeGet);
    RegisterAttribute("DeviceOsVersion", &DeviceInfo::OsVersionGet);
    RegisterAttribute("DeviceType", &DeviceInfo::TypeGet);
    RegisterAttribute("DeviceGivenName", &DeviceInfo::GivenNameGet);
    return AbstractObject::Initialize();
}

bool DeviceInfo::Finalize() {
    impl_.reset();
    return AbstractObject::Finalize();
}

std::int64_t DeviceInfo::BatteryLevelGet() const { return impl_->endpoint.send<MD::DeviceBatteryLevelGet>(); }

// The wire code is converted on every call, so an unknown code throws at the time of reading.
DeviceOsType DeviceInfo::OsTypeGet() const { return ConvertOsType(impl_->endpoint.send<MD::DeviceOsTypeGet>()); }

std::string DeviceInfo::OsVersionGet() const { return impl_->endpoint.send<MD::DeviceOsVersionGet>(); }

std::string DeviceInfo::TypeGet() const { return impl_->endpoint.send<MD::DeviceTypeGet>(); }

std::string DeviceInfo::GivenNameGet() const { return impl_->endpoint.send<MD::DeviceGivenNameGet>(); }

NetworkInfo* DeviceInfo::NetworkInfoGet() const { return impl_->networkInfo.Get(); }

NetworkInfoMonitor* DeviceInfo::NetworkInfoMonitorAdd() {
    // If the monitor's constructor throws, Add is never reached and the list stays unchanged.
    return impl_->monitors.Add(new NetworkInfoMonitor(impl_->endpoint, *this));
}

std::vector<NetworkInfoMonitor*> DeviceInfo::NetworkInfoMonitorGet() { return impl_->monitors.Get(); }

// Removal is left to the monitor list, which ignores a monitor it does not hold.
void DeviceInfo::NetworkInfoMonitorRemove(NetworkInfoMonitor& monitor) { impl_->monitors.Remove(monitor); }

}  // namespace API
