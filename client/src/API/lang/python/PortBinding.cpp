// The port and the per-port objects made so far (captures), with the lists of
// ports and captures.
#include "DocStrings.h"
#include "TableOrder.h"
#include "containers/ContainerDocs.h"
#include "containers/ObjectList.h"
#include "runtime/Binding.h"

#include "API/base/Capability.h"
#include "API/base/CaptureRawPacket.h"
#include "API/base/EthernetConfiguration.h"
#include "API/base/FlumenPort.h"
#include "API/base/FlumenPortResultHistory.h"
#include "API/base/FlumenPortResultSnapshot.h"
#include "API/base/FlumenServer.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {


constexpr const char* ServerGet = FLUMEN_GETTER_DOC("Returns the server of the port.", "The server",
                                                    "FlumenServer");
constexpr const char* InterfaceNameGet = FLUMEN_GETTER_DOC(
    "Returns the name of the test interface the port is on.", "The name, such as 'trunk-1-4'", "str");
constexpr const char* InterfaceSpeedGet = FLUMEN_GETTER_DOC(
    "Returns the link speed of the port's test interface.", "Bits per second", "int");
constexpr const char* InterfaceSwitchIdGet = FLUMEN_GETTER_DOC(
    "Returns the switch id of the port's test interface.", "The switch id", "int");
constexpr const char* MDLGet = FLUMEN_GETTER_DOC(
    "Returns the maximum frame size (MDL): the largest Ethernet frame the port may send, header included, "
    "CRC excluded.",
    "The size in bytes", "int");
constexpr const char* MDLMaximumGet = FLUMEN_GETTER_DOC("Returns the largest value that MDLSet accepts.",
                                                        "The size in bytes", "int");
constexpr const char* MDLSet =
    "\n\nSets the maximum frame size (MDL).\n\n:param mdl: The size in bytes\n:type mdl: int\n"
    ":raises ConfigError: when the server does not accept the value\n\n"
    "Example\n\n.. code-block:: python\n\n   port.MDLSet(9000)\n\n\n";
constexpr const char* Start = FLUMEN_ACTION_DOC("Starts the streams and schedules of the port.");
constexpr const char* Stop = FLUMEN_ACTION_DOC("Stops the streams and schedules of the port.");
constexpr const char* ResultClear = FLUMEN_ACTION_DOC("Clears the port's results and counters.");
constexpr const char* RxCaptureBasicAdd = FLUMEN_GETTER_DOC("Adds a capture of received frames to the port.",
                                                            "The capture", "CaptureRawPacket");
constexpr const char* RxCaptureBasicGet = FLUMEN_GETTER_DOC("Returns the captures of the port.", "The captures",
                                                            "CaptureRawPacketList");
constexpr const char* RxCaptureBasicRemove =
    "\n\nRemoves a capture from the port.\n\n:param capture: The capture\n:type capture: CaptureRawPacket\n\n\n";

constexpr const char* ResultGet = FLUMEN_GETTER_DOC(
    "Returns the port's counter snapshot; the first call makes it and fetches its first counters.",
    "The snapshot, the same object on every call", "FlumenPortResultSnapshot");
constexpr const char* ResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns the port's counter history; the first call makes it and fetches its first samples.",
    "The history, the same object on every call", "FlumenPortResultHistory");
constexpr const char* CapabilityListGet = FLUMEN_GETTER_DOC(
    "Returns every capability of the port.\n\n.. versionadded:: 2.6.0", "The capabilities", "CapabilityList");
constexpr const char* CapabilityGetByName =
    "\n\nReturns the capability with exactly this name (letter case counts).\n\n.. versionadded:: 2.6.0\n\n"
    ":param name: The name, such as 'IPv6'\n:type name: str\n:return: The capability\n:rtype: Capability\n"
    ":raises ConfigError: when the port has no capability of that name\n\n\n";
constexpr const char* CapabilityIsSupported =
    "\n\nTells whether the port supports a capability: its boolean value, an integer value above 0 or a "
    "text value that is not empty; False for a name the port does not know.\n\n.. versionadded:: 2.6.0\n\n"
    ":param name: The name, such as 'IPv6'\n:type name: str\n:rtype: bool\n\n\n";
constexpr const char* Layer2EthIISet = FLUMEN_GETTER_DOC(
    "Gives the port its one Ethernet II layer 2 configuration; it cannot be removed.\n\n"
    ":raises ConfigError: when the port has its layer 2 already\n\n.. versionadded:: 2.5.0",
    "The Ethernet configuration", "EthernetConfiguration");
constexpr const char* Layer2EthIIGet = FLUMEN_GETTER_DOC(
    "Returns the port's Ethernet II layer 2 configuration.\n\n:raises ConfigError: when no layer 2 is set"
    "\n\n.. versionadded:: 2.5.0",
    "The Ethernet configuration", "EthernetConfiguration");


}  // namespace doc

using API::FlumenPort;

const BindingFile ports(TableOrder::Ports, [](Module& module) {
    module.cls<FlumenPort, API::AbstractObject>("FlumenPort")
        .method<"FlumenPort_ServerGet", &FlumenPort::ServerGet>(doc::ServerGet)
        .method<"FlumenPort_InterfaceNameGet", &FlumenPort::InterfaceNameGet>(doc::InterfaceNameGet)
        .method<"FlumenPort_InterfaceSpeedGet", &FlumenPort::InterfaceSpeedGet>(doc::InterfaceSpeedGet)
        .method<"FlumenPort_InterfaceSwitchIdGet", &FlumenPort::InterfaceSwitchIdGet>(doc::InterfaceSwitchIdGet)
        .method<"FlumenPort_MDLGet", &FlumenPort::MDLGet>(doc::MDLGet)
        .method<"FlumenPort_MDLMaximumGet", &FlumenPort::MDLMaximumGet>(doc::MDLMaximumGet)
        .method<"FlumenPort_MDLSet", &FlumenPort::MDLSet>(doc::MDLSet)
        .method<"FlumenPort_Start", &FlumenPort::Start>(doc::Start)
        .method<"FlumenPort_Stop", &FlumenPort::Stop>(doc::Stop)
        .method<"FlumenPort_ResultClear", &FlumenPort::ResultClear>(doc::ResultClear)
        .method<"FlumenPort_ResultGet", &FlumenPort::ResultGet>(doc::ResultGet)
        .method<"FlumenPort_ResultHistoryGet", &FlumenPort::ResultHistoryGet>(doc::ResultHistoryGet)
        .method<"FlumenPort_CapabilityListGet", &FlumenPort::CapabilityListGet>(doc::CapabilityListGet)
        .method<"FlumenPort_CapabilityGetByName", &FlumenPort::CapabilityGetByName>(doc::CapabilityGetByName)
        .method<"FlumenPort_CapabilityIsSupported", &FlumenPort::CapabilityIsSupported>(doc::CapabilityIsSupported)
        .method<"FlumenPort_Layer2EthIISet", &FlumenPort::Layer2EthIISet>(doc::Layer2EthIISet)
        .method<"FlumenPort_Layer2EthIIGet", &FlumenPort::Layer2EthIIGet>(doc::Layer2EthIIGet)
        .method<"FlumenPort_RxCaptureBasicAdd", &FlumenPort::RxCaptureBasicAdd>(doc::RxCaptureBasicAdd)
        .method<"FlumenPort_RxCaptureBasicGet", &FlumenPort::RxCaptureBasicGet>(doc::RxCaptureBasicGet)
        .method<"FlumenPort_RxCaptureBasicRemove", &FlumenPort::RxCaptureBasicRemove>(doc::RxCaptureBasicRemove);

    // Only made and removed so far: its own methods come with capture.
    module.cls<API::CaptureRawPacket, API::AbstractObject>("CaptureRawPacket");

    objectList<"FlumenPortList", FlumenPort, Doc<Append, docs::appendBlank>, Empty,
               Doc<Size, docs::sizeDeprecatedPrivate>, Clear, Erase, Doc<PushBack, docs::pushBackDeprecated>>(module);
    objectList<"CaptureRawPacketList", API::CaptureRawPacket>(module);
});

}  // namespace
