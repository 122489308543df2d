// The layer configuration of a port: the three layer bases and the Ethernet
// layer with its encoding texts and constants.
#include "TableOrder.h"
#include "runtime/Binding.h"

#include "API/base/EthernetConfiguration.h"
#include "API/base/Layer25Configuration.h"
#include "API/base/Layer2Configuration.h"
#include "API/base/Layer3Configuration.h"

namespace {

using namespace PythonBinding;

namespace doc {

constexpr const char* TypeGet = "\n\nReturns the layer 2 encoding scheme.\n\n:return: EthernetEncoding_SNAP or "
                                "EthernetEncoding_DIX\n:rtype: int\n\n\n";
constexpr const char* TypeSet = "\n\nSets the layer 2 encoding scheme; supported are SNAP and DIX.\n\n"
                                ":param encoding: EthernetEncoding_SNAP or EthernetEncoding_DIX\n"
                                ":type encoding: int\n\n\n";
constexpr const char* MacSet = "\n\nSets the MAC address of the port.\n\n:param mac: The address, such as "
                               "'00:11:22:33:44:55'\n:type mac: str\n"
                               ":raises ConfigError: when the server does not accept the address\n\n\n";
constexpr const char* MacGet = "\n\nReturns the MAC address last set.\n\n:return: The address as it was set, empty "
                               "before the first\n:rtype: str\n\n\n";
constexpr const char* IsValidMacAddress =
    "\n\nTells whether a text is a MAC address: six groups of one or two hex digits, three groups of four, or "
    "twelve digits, the groups separated by ':', '.' or '-'.\n\n:param mac: The text\n:type mac: str\n"
    ":return: True for a MAC address\n:rtype: bool\n\n\n";
constexpr const char* ConvertEthernetEncodingToString = "\n\nReturns the name of an Ethernet encoding.\n\n"
                                                        ":return: 'SNAP' or 'DIX'\n:rtype: str\n\n\n";
constexpr const char* ParseEthernetEncoding = "\n\nReturns the Ethernet encoding of a name, in any letter case.\n\n"
                                              ":return: EthernetEncoding_SNAP or EthernetEncoding_DIX\n:rtype: int\n"
                                              ":raises ConfigError: for any other text\n\n\n";

}  // namespace doc

using API::EthernetConfiguration;

const BindingFile layers(TableOrder::Layers, [](Module& module) {
    module.cls<API::Layer2Configuration, API::AbstractObject>("Layer2Configuration");
    module.cls<API::Layer25Configuration, API::AbstractObject>("Layer25Configuration");
    module.cls<API::Layer3Configuration, API::AbstractObject>("Layer3Configuration");

    module.cls<EthernetConfiguration, API::Layer2Configuration>("EthernetConfiguration")
        .method<"EthernetConfiguration_TypeGet", &EthernetConfiguration::TypeGet>(doc::TypeGet)
        .method<"EthernetConfiguration_TypeSet", &EthernetConfiguration::TypeSet>(doc::TypeSet)
        .method<"EthernetConfiguration_MacSet", &EthernetConfiguration::MacSet>(doc::MacSet)
        .method<"EthernetConfiguration_MacGet", &EthernetConfiguration::MacGet>(doc::MacGet)
        .staticMethod<"EthernetConfiguration_IsValidMacAddress", &EthernetConfiguration::IsValidMacAddress>(
            doc::IsValidMacAddress);
    module.function<"ConvertEthernetEncodingToString", &API::ConvertEthernetEncodingToString>(
        doc::ConvertEthernetEncodingToString);
    module.function<"ParseEthernetEncoding", &API::ParseEthernetEncoding>(doc::ParseEthernetEncoding);
    module.constant("EthernetEncoding_SNAP", API::SNAP).constant("EthernetEncoding_DIX", API::DIX);
});

}  // namespace
