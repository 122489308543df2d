// What a daemon says about itself: service type, hardware series, software
// version, machine identifier and service identifier. Each text is asked of
// the daemon at most once and kept (an empty answer too); a failed question is
// asked again next time. The variants know how to ask their kind of daemon.
#pragma once

#include <optional>
#include <string>

#include "flumen/api/FlumenObject.h"

namespace API {

class ServiceInfo : public AbstractObject {
public:
    ServiceInfo(AbstractObject& parent, const std::string& metaDataName);
    ~ServiceInfo() override;

    // Registers the attributes "Type", "Series", "Version", "MachineID" and
    // "ServiceID" (read when a description is printed).
    bool Initialize() override;
    bool Finalize() override;

    std::string TypeGet() const;
    std::string SeriesGet() const;
    std::string VersionGet() const;
    std::string MachineIDGet() const;
    std::string ServiceIDGet() const;

    // The first IPv4 address `host` resolves to, in dotted decimal; the host
    // text itself when it does not resolve to IPv4. Blocks for the look-up.
    static std::string ResolveHostname(const std::string& host);

protected:
    virtual std::string TypeGetImpl() const = 0;
    virtual std::string SeriesGetImpl() const = 0;
    virtual std::string VersionGetImpl() const = 0;
    virtual std::string MachineIDGetImpl() const = 0;
    virtual std::string ServiceIDGetImpl() const = 0;

private:
    using Getter = std::string (ServiceInfo::*)() const;
    std::string Cached(std::optional<std::string>& cache, Getter ask) const;

    mutable std::optional<std::string> type_;
    mutable std::optional<std::string> series_;
    mutable std::optional<std::string> version_;
    mutable std::optional<std::string> machineId_;
    mutable std::optional<std::string> serviceId_;
};

}  // namespace API
