/*
 * Builds a port's capability objects from the server's report and fills in the entries that an
 * older server does not send. Build parses the server version, falling back to 2.0.0. It fetches
 * the report when the server knows the command. AddCompatibilityEntries then appends, kind by
 * kind, each listed capability id that the report lacks, with a value chosen from the version, the
 * hardware series and the interface type. Each resulting entry becomes a Capability child. Lookups
 * by name search those children in order, and IsSupported reduces a value of any kind to yes or
 * no.
 */
#include "flumen/api/CapabilityBuilder.h"

#include <algorithm>
#include <stdexcept>

#include <boost/lexical_cast.hpp>

#include "flumen/communication/PortCapabilityCommands.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/logging/Logger.h"

namespace API::Detail {
namespace {

using Corvane::Communication::BooleanCapability;
using Corvane::Communication::CapabilityList;
using Corvane::Communication::CapabilityType;
using Corvane::Communication::IntegerCapability;

// Defaults to 2.0.0, which Build keeps when the server's version text cannot be parsed.
struct Version {
    std::int64_t major = 2;
    std::int64_t minor = 0;
    std::int64_t patch = 0;
    // The patch never counts.
    bool AtLeast(std::int64_t wantedMajor, std::int64_t wantedMinor) const {
        // Compares the major first, then the minor: 3.0 is at least 2.20 because 3 > 2, while 2.9
        // is not, since 9 < 20.
        return major > wantedMajor || (major == wantedMajor && minor >= wantedMinor);
    }
};

// Series whose hardware stacks fewer VLAN tags and cannot combine checksum
// correction with transmit time stamps.
bool IsSpecialSeries(const std::string& series) { return series == "T510" || series == "T520" || series == "T910"; }

// Before 2.3 every port stacks 1 tag, and other series stack 4. Only a special series at 2.3 or
// later consults the interface, so `interfaceType` is called just in that case. Example: 2.5 on a
// T520 with interface 1 gives 3, and an unlisted interface value gives 4.
std::int64_t VlanStacking(const Version& version, bool specialSeries,
                          const std::function<std::int32_t()>& interfaceType) {
    if (!version.AtLeast(2, 3)) return 1;
    if (!specialSeries) return 4;
    switch (interfaceType()) {
        case 0:  // trunk
            return 2;
        case 1:  // non-trunk
            return 3;
        case 2:  // USB
            return 0;
        default:
            return 4;
    }
}

// The server's own entry wins. A compatibility value is appended only when no entry of the same
// type exists in this one vector, and `version` records the server version that introduced the
// capability.
template <class Entry>
void AddIfMissing(std::vector<Entry>& entries, CapabilityType type, typename Entry::value_type value,
                  const char* version) {
    if (std::any_of(entries.begin(), entries.end(), [type](const Entry& entry) { return entry.type == type; }))
        return;
    entries.emplace_back(type, value, version);
}

void AddCompatibilityEntries(CapabilityList& list, const Version& version, bool specialSeries,
                             const std::function<std::int32_t()>& interfaceType) {
    // This is computed before AddIfMissing looks at the report, so the interface may be queried
    // even when the server already sends VlanStacking.
    const std::int64_t stacking = VlanStacking(version, specialSeries, interfaceType);
    auto boolean = [&list](CapabilityType type, bool value, const char* added) {
        AddIfMissing(list.booleans, type, value, added);
    };
    boolean(CapabilityType::IPv4, true, "2.0.0");
    boolean(CapabilityType::IPv6, true, "2.0.0");
    AddIfMissing(list.integers, CapabilityType::VlanStacking, stacking, "2.0.0");
    boolean(CapabilityType::TxLatency, true, "2.0.0");
    boolean(CapabilityType::RxLatencyBasic, true, "2.0.0");
    boolean(CapabilityType::RxLatencyDistribution, true, "2.0.0");
    // Entries gated by AtLeast are still added, as false, on older servers, so the name exists but
    // IsSupported answers false for it.
    boolean(CapabilityType::RxLatencyDistributionOverTime, version.AtLeast(2, 20), "2.20.0");
    boolean(CapabilityType::CombineL4ChecksumTxTimestamp, !specialSeries, "2.0.0");
    boolean(CapabilityType::TxOutOfSequence, true, "2.0.0");
    boolean(CapabilityType::RxOutOfSequenceBasic, true, "2.0.0");
    boolean(CapabilityType::PacketDump, version.AtLeast(2, 9), "2.9.0");
    boolean(CapabilityType::ScenarioStop, true, "2.0.0");
    boolean(CapabilityType::ScenarioLiveResultUpdates, true, "2.0.0");
    boolean(CapabilityType::HttpRequestDuration, true, "2.0.0");
    boolean(CapabilityType::HttpRequestSize, true, "2.0.0");
    boolean(CapabilityType::HttpRequestUri, true, "2.0.0");
    boolean(CapabilityType::TcpL4S, version.AtLeast(2, 22), "2.22.0");
}

}  // namespace

// Splits at the first two dots. For "2.22.1", first is 1 and second is 4, giving major "2", minor
// the two characters "22" and patch "1". Both dots are located before any output is written, so a
// format error leaves the three outputs untouched.
void ParseServerVersion(const std::string& text, std::int64_t& major, std::int64_t& minor, std::int64_t& patch) {
    const std::size_t first = text.find('.');
    if (first == std::string::npos) throw std::logic_error("Unknown version format");
    const std::size_t second = text.find('.', first + 1);
    if (second == std::string::npos) throw std::logic_error("Unknown version format");
    major = boost::lexical_cast<long>(text.substr(0, first));
    minor = boost::lexical_cast<long>(text.substr(first + 1, second - first - 1));
    patch = boost::lexical_cast<long>(text.substr(second + 1));
}

void PortCapabilities::Build(AbstractObject& port, const Corvane::RPC::AbstractClientObject& target,
                             const Sources& sources) {
    if (Built()) return;

    // Parsing goes into a separate Version that is copied over only on success, so a parse error
    // keeps the 2.0.0 defaults rather than a half-filled version.
    Version version;
    const std::string versionText = sources.serverVersion();
    try {
        Version parsed;
        ParseServerVersion(versionText, parsed.major, parsed.minor, parsed.patch);
        version = parsed;
    } catch (const std::logic_error& e) {
        FLUMEN_LOG(WARNING) << "FlumenPort: Unable to parse server version string '" << versionText
                            << "': " << e.what();
    }

    // Starts from the last kept list, so against a server without CapabilitiesGet the capabilities
    // come from that list plus the compatibility entries.
    CapabilityList list = transported_;
    if (target.getClient().hasCommandImpl(
            Corvane::Communication::WireName<Corvane::Communication::Port::CapabilitiesGet>()))
        list = target.send<Corvane::Communication::Port::CapabilitiesGet>();
    const bool specialSeries = IsSpecialSeries(sources.serverSeries());
    AddCompatibilityEntries(list, version, specialSeries, sources.interfaceType);

    // Children are made in kind order: all booleans, then integers, then texts. If any one fails,
    // those already added are released, so Built() stays false and transported_ keeps its old
    // value, and the next Build starts over.
    try {
        for (const auto& entry : list.booleans) capabilities_.Add(new Capability(&port, entry));
        for (const auto& entry : list.integers) capabilities_.Add(new Capability(&port, entry));
        for (const auto& entry : list.texts) capabilities_.Add(new Capability(&port, entry));
    } catch (...) {
        capabilities_.Clear();
        throw;
    }
    // Stored only after every child exists, so TransportedGet never shows a list whose
    // capabilities were not built.
    transported_ = std::move(list);
}

Capability* FindCapabilityByName(const std::vector<Capability*>& capabilities, const std::string& name) {
    for (Capability* capability : capabilities)
        if (capability->NameGet() == name) return capability;
    throw PrivateExceptions::UnsupportedConfig("Capability " + name + " is not available!");
}

// Maps each kind to yes or no. For example, an integer VlanStacking of 0, as on a USB interface of
// a special series, counts as unsupported. Only the unknown-name error is turned into false; other
// errors from reading the value pass out.
bool CapabilityIsSupported(const std::vector<Capability*>& capabilities, const std::string& name) {
    try {
        const CapabilityValue& value = FindCapabilityByName(capabilities, name)->ValueGet();
        switch (value.TypeGet()) {
            case CapabilityValue::BOOLEAN:
                return value.BooleanGet();
            case CapabilityValue::INTEGER:
                return value.IntegerGet() > 0;
            case CapabilityValue::STRING:
                return !value.StringGet().empty();
        }
        return false;
    } catch (const PrivateExceptions::UnsupportedConfig&) {
        return false;
    }
}

Capability* PortCapabilities::GetByName(const std::string& name) const {
    return FindCapabilityByName(capabilities_.Get(), name);
}

bool PortCapabilities::IsSupported(const std::string& name) const {
    return CapabilityIsSupported(capabilities_.Get(), name);
}

}  // namespace API::Detail
