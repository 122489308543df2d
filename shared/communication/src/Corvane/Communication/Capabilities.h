// The named features that a port or a wireless endpoint offers: the identifier
// vocabulary with names and descriptions, and the records they travel in.
//
// Wire form: a CapabilityList is LIST [booleans, integers, texts], each a LIST
// of capabilities; a capability is LIST [INT32 type, value, STRING description,
// STRING version] with the value INT32 0/1 (any non-zero reads as true), INT64
// or STRING. Missing trailing elements keep their defaults.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Corvane::Communication {

enum class CapabilityType : std::int32_t {
    Unknown = 0,
    IPv4 = 1,
    IPv6 = 2,
    VlanStacking = 3,
    TxLatency = 100,
    RxLatencyBasic = 101,
    RxLatencyDistribution = 102,
    CombineL4ChecksumTxTimestamp = 103,
    RxLatencyDistributionOverTime = 104,
    TxOutOfSequence = 110,
    RxOutOfSequenceBasic = 111,
    TcpRestart = 120,
    HttpRequestDuration = 121,
    HttpRequestSize = 122,
    HttpRequestUri = 123,
    TcpL4S = 124,
    PacketDump = 130,
    MonitorNetworkInfo = 140,
    ScenarioStop = 150,
    ScenarioLiveResultUpdates = 160,
};

// The dotted name ("Tcp.L4S"); "UNKNOWN" for a value outside the table.
std::string CapabilityToName(CapabilityType type);
// The identifier whose name equals `name` exactly; Unknown (0) for any other text.
CapabilityType NameToCapability(const std::string& name);
// The one-line description; that of Unknown for a value outside the table.
std::string CapabilityToDescription(CapabilityType type);

class BaseCapability {
public:
    static constexpr const char* kDefaultVersion = "0.0.0";

    BaseCapability() = default;
    // The description comes from the table; the type is kept even when unknown.
    BaseCapability(CapabilityType type, std::string version);
    BaseCapability(CapabilityType type, std::string description, std::string version)
        : type(type), description(std::move(description)), version(std::move(version)) {}
    BaseCapability(const BaseCapability&) = default;
    BaseCapability& operator=(const BaseCapability&) = default;
    virtual ~BaseCapability() = default;

    CapabilityType type = CapabilityType::Unknown;
    std::string description;
    // major.minor.patch of the software in which the capability appeared.
    std::string version = kDefaultVersion;
};

// T is bool, a signed 64-bit integer (long or long long) or std::string.
template <class T>
class Capability : public BaseCapability {
public:
    using value_type = T;

    Capability() = default;
    Capability(CapabilityType type, T value, std::string version)
        : BaseCapability(type, std::move(version)), value(std::move(value)) {}

    T value{};

    // Wire order: type, value, description, version.
    template <class S>
    static auto fields(S& s) {
        return std::tie(s.type, s.value, s.description, s.version);
    }
    friend bool operator==(const Capability& a, const Capability& b) {
        return a.type == b.type && a.value == b.value && a.description == b.description && a.version == b.version;
    }
};

using BooleanCapability = Capability<bool>;
using IntegerCapability = Capability<std::int64_t>;
using TextCapability = Capability<std::string>;

struct CapabilityList {
    std::vector<BooleanCapability> booleans;
    std::vector<IntegerCapability> integers;
    std::vector<TextCapability> texts;

    CapabilityList() = default;
    CapabilityList(std::vector<BooleanCapability> booleans, std::vector<IntegerCapability> integers,
                   std::vector<TextCapability> texts)
        : booleans(std::move(booleans)), integers(std::move(integers)), texts(std::move(texts)) {}

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.booleans, s.integers, s.texts);
    }
    friend bool operator==(const CapabilityList&, const CapabilityList&) = default;
};

}  // namespace Corvane::Communication
