// A port's Ethernet II layer: the port's MAC address on the server, and an
// encoding choice (DIX or SNAP) that lives in the client only. It has no
// remote object of its own: its command addresses the port, and making or
// destroying it sends nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flumen/api/Layer2Configuration.h"
#include "flumen/api/Proxy.h"

namespace API {

enum EthernetEncoding : std::int32_t { SNAP = 0, DIX = 1 };

// "SNAP" or "DIX"; InvalidEnumException for any other value.
std::string ConvertEthernetEncodingToString(EthernetEncoding encoding);
// "dix" or "snap" in any letter case, nothing around it; else
// ParseEnumException "EthernetEncoding: <text>".
EthernetEncoding ParseEthernetEncoding(std::string text);

class EthernetConfiguration : public Layer2Configuration, public proxy::Proxiable<EthernetConfiguration> {
public:
    // Sends nothing: the port exists on the server already.
    explicit EthernetConfiguration(FlumenPort* port);
    ~EthernetConfiguration() override;

    // Registers "MAC", the text last set.
    bool Initialize() override;
    bool Finalize() override;

    // Sends "Port.SetMAC" with the text as given (the server judges it);
    // remembers it only when the server took it.
    void MacSet(const std::string& mac);
    // The text of the last MacSet the server took; empty before. Asks nothing.
    std::string MacGet() const;
    void AddressSet(const std::string& address) override { MacSet(address); }
    std::string AddressGet() const override { return MacGet(); }

    // Kept in the client, unchecked; never sent.
    void TypeSet(EthernetEncoding encoding);
    EthernetEncoding TypeGet() const;

    // Six groups of one or two hex digits, three groups of four, or twelve
    // digits in a row; each separator ":", "." or "-". Offered to callers;
    // MacSet does not apply it.
    static bool IsValidMacAddress(const std::string& text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
