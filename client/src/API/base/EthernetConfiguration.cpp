/*
 * Implements a port's Ethernet layer. The MAC address is sent to the server through the port's
 * remote id and kept locally only after SendChanging returns. The encoding stays in Impl and is
 * never sent. Encoding texts go through small tables. MAC syntax is checked by a POSIX extended,
 * case-insensitive regex that is built once.
 */
#include "flumen/api/EthernetConfiguration.h"

#include <regex.h>

#include <utility>

#include "flumen/communication/EthernetCommands.h"
#include "flumen/api/EnumConversion.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/RegexHelper.h"
#include "flumen/api/RemoteSetting.h"

namespace API {
namespace {

constexpr Detail::EnumText<EthernetEncoding> kEncodings[] = {{SNAP, "SNAP"}, {DIX, "DIX"}};

constexpr const char* kMacPattern =
    "^([0-9A-Fa-f]{1,2})[:.-]([0-9A-Fa-f]{1,2})[:.-]([0-9A-Fa-f]{1,2})[:.-]([0-9A-Fa-f]{1,2})[:.-]([0-9A-Fa-f]{1,2})"
    "[:.-]([0-9A-Fa-f]{1,2})$|^([0-9A-Fa-f]{2,2})([0-9A-Fa-f]{2,2})[:.-]([0-9A-Fa-f]{2,2})([0-9A-Fa-f]{2,2})[:.-]"
    "([0-9A-Fa-f]{2,2})([0-9A-Fa-f]{2,2})$|^([0-9A-Fa-f]{2,2})([0-9A-Fa-f]{2,2})([0-9A-Fa-f]{2,2})([0-9A-Fa-f]{2,2})"
    "([0-9A-Fa-f]{2,2})([0-9A-Fa-f]{2,2})$";

}  // namespace

std::string ConvertEthernetEncodingToString(EthernetEncoding encoding) {
    return Detail::EnumToText<EthernetEncoding>(kEncodings, encoding);
}

EthernetEncoding ParseEthernetEncoding(std::string text) {
    // DIX is tried first, as the default.
    constexpr Detail::EnumText<EthernetEncoding> order[] = {{DIX, "DIX"}, {SNAP, "SNAP"}};
    // The prefix makes a failure read "EthernetEncoding: <text>", for example "EthernetEncoding:
    // 802.3".
    return Detail::EnumFromTextIgnoringCase<EthernetEncoding>(order, text, "EthernetEncoding: ");
}

struct EthernetConfiguration::Impl {
    explicit Impl(FlumenPort* port) : port(port), client(port->getClient()) {}

    void setMACAddress(const std::string& text) {
        Detail::SendChanging([&] { client.send<Corvane::Communication::Port::SetMAC>(port->getRemoteId(), text); }, mac);
        // Skipped when SendChanging throws, so a rejected MAC leaves the previously kept text in
        // place.
        mac.Keep(text);
    }

    FlumenPort* port;
    Corvane::RPC::Client& client;
    Detail::KeptSetting<std::string> mac;
    // DIX by default, the same encoding parsing tries first.
    EthernetEncoding encoding = DIX;
};

EthernetConfiguration::EthernetConfiguration(FlumenPort* port)
    : Layer2Configuration(port, "EthernetConfiguration"), impl_(std::make_unique<Impl>(port)) {}

EthernetConfiguration::~EthernetConfiguration() = default;

bool EthernetConfiguration::Initialize() {
    // The attribute reads AddressGet, that is, the kept text, and never asks the server.
    RegisterAttribute("MAC", &EthernetConfiguration::AddressGet);
    return Layer2Configuration::Initialize();
}

bool EthernetConfiguration::Finalize() { return Layer2Configuration::Finalize(); }

void EthernetConfiguration::MacSet(const std::string& mac) { impl_->setMACAddress(mac); }

std::string EthernetConfiguration::MacGet() const { return impl_->mac.Get(); }

void EthernetConfiguration::TypeSet(EthernetEncoding encoding) { impl_->encoding = encoding; }

EthernetEncoding EthernetConfiguration::TypeGet() const { return impl_->encoding; }

bool EthernetConfiguration::IsValidMacAddress(const std::string& text) {
    // Static, so it is compiled on the first call and shared by later ones. "0a:1b:2c:3d:4e:5f"
    // and "0a1b.2c3d.4e5f" match; the ten digits "0a1b2c3d4e" do not.
    static const RegexHelper pattern(kMacPattern, REG_EXTENDED | REG_ICASE);
    return pattern.matches(text);
}

}  // namespace API
