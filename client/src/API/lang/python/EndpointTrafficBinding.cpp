// The traffic of wireless endpoints: the endpoint's streams and their frames,
// its basic triggers, with their lists and the endpoint's entries that make,
// list and remove them. Python receives these objects borrowed: the endpoint
// owns its streams and triggers, a stream its frames, each its results.
#include "DocStrings.h"
#include "TableOrder.h"
#include "containers/ContainerDocs.h"
#include "containers/ObjectList.h"
#include "runtime/Binding.h"

#include "API/base/FrameMobile.h"
#include "API/base/FrameResultHistory.h"
#include "API/base/FrameResultSnapshot.h"
#include "API/base/FrameTagTx.h"
#include "API/base/StreamMobile.h"
#include "API/base/StreamResultHistory.h"
#include "API/base/StreamResultSnapshot.h"
#include "API/base/TriggerBasicMobile.h"
#include "API/base/TriggerBasicResultHistory.h"
#include "API/base/TriggerBasicResultSnapshot.h"
#include "API/base/WirelessEndpoint.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

#define FLUMEN_SETTER_DOC(description, name, meaning, type) \
    "\n\n" description "\n\n:param " name ": " meaning "\n:type " name ": " type "\n\n\n"

namespace doc {

// StreamMobile
constexpr const char* NumberOfFramesGet =
    FLUMEN_GETTER_DOC("Returns the number of frames the stream sends.", "The number of frames", "int");
constexpr const char* NumberOfFramesSet =
    FLUMEN_SETTER_DOC("Sets the number of frames the stream sends.", "frames", "The number of frames", "int");
constexpr const char* InterFrameGapGet =
    FLUMEN_GETTER_DOC("Returns the time between the starts of two frames.", "Nanoseconds", "int");
constexpr const char* InterFrameGapSet =
    FLUMEN_SETTER_DOC("Sets the time between the starts of two frames.", "gap", "Nanoseconds", "int");
constexpr const char* InitialTimeToWaitGet =
    FLUMEN_GETTER_DOC("Returns the delay before the first frame.", "Nanoseconds", "int");
constexpr const char* InitialTimeToWaitSet =
    FLUMEN_SETTER_DOC("Sets the delay before the first frame.", "wait", "Nanoseconds", "int");
constexpr const char* StreamResultClear = FLUMEN_ACTION_DOC("Clears all results of the stream.");
constexpr const char* StreamResultGet = FLUMEN_GETTER_DOC(
    "Returns the cumulative transmit counters. A refresh of the stream replaces them by a new object.",
    "The counters", "StreamResultSnapshot");
constexpr const char* StreamResultHistoryGet =
    FLUMEN_GETTER_DOC("Returns the transmit counters over time.", "The history", "StreamResultHistory");
constexpr const char* FrameAdd = FLUMEN_GETTER_DOC(
    "Adds a frame to the stream; an endpoint sends one frame per stream.", "The frame", "FrameMobile");
constexpr const char* FrameGet = FLUMEN_GETTER_DOC("Returns the frames of the stream in the order they were added.",
                                                   "A copy of the list", "FrameMobileList");
constexpr const char* FrameDestroy =
    FLUMEN_SETTER_DOC("Removes a frame from the stream and destroys it.", "frame", "The frame", "FrameMobile");
constexpr const char* SourcePortSet =
    FLUMEN_SETTER_DOC("Sets the UDP source port.", "port", "The port, 1 to 65535", "int");
constexpr const char* SourcePortGet = FLUMEN_GETTER_DOC("Returns the UDP source port.", "The port", "int");
constexpr const char* DestinationAddressSet = FLUMEN_SETTER_DOC(
    "Sets the address the frames go to.", "address", "An IPv4 or IPv6 address", "str");
constexpr const char* DestinationAddressGet =
    FLUMEN_GETTER_DOC("Returns the address the frames go to.", "The address", "str");
constexpr const char* DestinationPortSet =
    FLUMEN_SETTER_DOC("Sets the UDP destination port.", "port", "The port, 1 to 65535", "int");
constexpr const char* DestinationPortGet = FLUMEN_GETTER_DOC("Returns the UDP destination port.", "The port", "int");
constexpr const char* TypeOfServiceGet =
    FLUMEN_GETTER_DOC("Returns the contents of the IP type-of-service field.", "The field", "int");
constexpr const char* TypeOfServiceSet = FLUMEN_SETTER_DOC("Sets the contents of the IP type-of-service field.",
                                                           "type_of_service", "The field", "int");

// FrameMobile
constexpr const char* FrameTagTimeGet = FLUMEN_GETTER_DOC(
    "Returns the frame's time-stamp tag, disabled until enabled. Time tagging takes extra resources on the "
    "endpoint.\n\n.. versionadded:: 2.6.0",
    "The tag", "FrameTagTx");
constexpr const char* PayloadSet = FLUMEN_SETTER_DOC(
    "Sets the UDP payload. Blanks, tabs and every '0x' are ignored: '0x01 0x02', '0102' and '01 02' are the same.",
    "payload", "Hexadecimal digits", "str");
constexpr const char* PayloadGet =
    FLUMEN_GETTER_DOC("Returns the UDP payload; a new frame has 60 zero bytes.", "Lower-case hexadecimal digits", "str");
constexpr const char* FrameResultClear = FLUMEN_ACTION_DOC("Clears the transmit counters of the frame.");
constexpr const char* FrameResultGet =
    FLUMEN_GETTER_DOC("Returns the frame's transmit counters.", "The counters", "FrameResultSnapshot");
constexpr const char* FrameResultHistoryGet =
    FLUMEN_GETTER_DOC("Returns the frame's transmit counters over time.", "The history", "FrameResultHistory");

// TriggerBasicMobile
constexpr const char* TriggerResultGet = FLUMEN_GETTER_DOC(
    "Returns the cumulative receive counters, made and fetched on the first call.", "The counters",
    "TriggerBasicResultSnapshot");
constexpr const char* TriggerResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns the cumulative and interval receive counters over time.", "The history", "TriggerBasicResultHistory");
constexpr const char* FilterSourceAddressGet =
    FLUMEN_GETTER_DOC("Returns the source address the endpoint filters on.", "The address", "str");
constexpr const char* FilterSourceAddressSet =
    FLUMEN_SETTER_DOC("Sets the source address the endpoint filters on.", "address", "The address", "str");
constexpr const char* FilterUdpSourcePortGet =
    FLUMEN_GETTER_DOC("Returns the UDP source port the endpoint filters on.", "The port", "int");
constexpr const char* FilterUdpSourcePortSet =
    FLUMEN_SETTER_DOC("Sets the UDP source port the endpoint filters on.", "port", "The port, 1 or more", "int");
constexpr const char* FilterUdpDestinationPortGet =
    FLUMEN_GETTER_DOC("Returns the UDP destination port the endpoint filters on.", "The port", "int");
constexpr const char* FilterUdpDestinationPortSet = FLUMEN_SETTER_DOC(
    "Sets the UDP destination port the endpoint filters on.", "port", "The port, 1 or more", "int");
constexpr const char* DurationGet = FLUMEN_GETTER_DOC(
    "Returns how long the endpoint listens; never set, it listens for the whole scenario.", "Nanoseconds", "int");
constexpr const char* DurationSet =
    FLUMEN_SETTER_DOC("Sets how long the endpoint listens.", "duration", "Nanoseconds, 1 or more", "int");
constexpr const char* FilterGet = FLUMEN_GETTER_DOC(
    "Returns the filter made of the source address and the two UDP ports.",
    "' ip src <address> && udp src <port> && udp dst <port>'", "str");
constexpr const char* TriggerResultClear = FLUMEN_ACTION_DOC(
    "Empties the history and zeroes the snapshot in place, then clears the counters on the endpoint.");

// WirelessEndpoint
constexpr const char* RxTriggerBasicAdd = FLUMEN_GETTER_DOC("Adds a basic receive trigger to the endpoint.",
                                                            "The trigger", "TriggerBasicMobile");
constexpr const char* RxTriggerBasicGet = FLUMEN_GETTER_DOC("Returns the basic triggers of the endpoint.",
                                                            "A copy of the list", "TriggerBasicMobileList");
constexpr const char* RxTriggerBasicRemove = FLUMEN_SETTER_DOC("Destroys a basic trigger of the endpoint.",
                                                               "trigger", "The trigger", "TriggerBasicMobile");
constexpr const char* TxStreamAdd = FLUMEN_GETTER_DOC("Adds a transmit stream to the endpoint.", "The stream",
                                                      "StreamMobile");
constexpr const char* TxStreamGet =
    FLUMEN_GETTER_DOC("Returns the transmit streams of the endpoint.", "A copy of the list", "StreamMobileList");
constexpr const char* TxStreamRemove =
    FLUMEN_SETTER_DOC("Destroys a transmit stream of the endpoint.", "stream", "The stream", "StreamMobile");

}  // namespace doc

using API::FrameMobile;
using API::StreamMobile;
using API::TriggerBasicMobile;
using API::WirelessEndpoint;

using Int64Text = Texts<"", "int64">;
using Int32Text = Texts<"", "int32_t">;
using DurationText = Texts<"", "std::int64_t">;

const BindingFile endpointTraffic(TableOrder::EndpointTraffic, [](Module& module) {
    module.cls<StreamMobile, API::AbstractObject>("StreamMobile")
        .method<"StreamMobile_NumberOfFramesGet", &StreamMobile::NumberOfFramesGet>(doc::NumberOfFramesGet)
        .method<"StreamMobile_NumberOfFramesSet", &StreamMobile::NumberOfFramesSet, Int64Text>(doc::NumberOfFramesSet)
        .method<"StreamMobile_InterFrameGapGet", &StreamMobile::InterFrameGapGet>(doc::InterFrameGapGet)
        .method<"StreamMobile_InterFrameGapSet", &StreamMobile::InterFrameGapSet, Int64Text>(doc::InterFrameGapSet)
        .method<"StreamMobile_InitialTimeToWaitGet", &StreamMobile::InitialTimeToWaitGet>(doc::InitialTimeToWaitGet)
        .method<"StreamMobile_InitialTimeToWaitSet", &StreamMobile::InitialTimeToWaitSet, Int64Text>(
            doc::InitialTimeToWaitSet)
        .method<"StreamMobile_ResultClear", &StreamMobile::ResultClear>(doc::StreamResultClear)
        .method<"StreamMobile_ResultGet", &StreamMobile::ResultGet>(doc::StreamResultGet)
        .method<"StreamMobile_ResultHistoryGet", &StreamMobile::ResultHistoryGet>(doc::StreamResultHistoryGet)
        .method<"StreamMobile_FrameAdd", &StreamMobile::FrameAdd>(doc::FrameAdd)
        .method<"StreamMobile_FrameGet", &StreamMobile::FrameGet>(doc::FrameGet)
        .method<"StreamMobile_FrameDestroy", &StreamMobile::FrameDestroy>(doc::FrameDestroy)
        .method<"StreamMobile_SourcePortSet", &StreamMobile::SourcePortSet, Int32Text>(doc::SourcePortSet)
        .method<"StreamMobile_SourcePortGet", &StreamMobile::SourcePortGet>(doc::SourcePortGet)
        .method<"StreamMobile_DestinationAddressSet", &StreamMobile::DestinationAddressSet>(doc::DestinationAddressSet)
        .method<"StreamMobile_DestinationAddressGet", &StreamMobile::DestinationAddressGet>(doc::DestinationAddressGet)
        .method<"StreamMobile_DestinationPortSet", &StreamMobile::DestinationPortSet, Int32Text>(
            doc::DestinationPortSet)
        .method<"StreamMobile_DestinationPortGet", &StreamMobile::DestinationPortGet>(doc::DestinationPortGet)
        .method<"StreamMobile_TypeOfServiceGet", &StreamMobile::TypeOfServiceGet>(doc::TypeOfServiceGet)
        .method<"StreamMobile_TypeOfServiceSet", &StreamMobile::TypeOfServiceSet, Int32Text>(doc::TypeOfServiceSet);

    module.cls<FrameMobile, API::AbstractObject>("FrameMobile")
        .method<"FrameMobile_FrameTagTimeGet", &FrameMobile::FrameTagTimeGet>(doc::FrameTagTimeGet)
        .method<"FrameMobile_PayloadSet", &FrameMobile::PayloadSet>(doc::PayloadSet)
        .method<"FrameMobile_PayloadGet", &FrameMobile::PayloadGet>(doc::PayloadGet)
        .method<"FrameMobile_StreamGet", &FrameMobile::StreamGet>()
        .method<"FrameMobile_ResultClear", &FrameMobile::ResultClear>(doc::FrameResultClear)
        .method<"FrameMobile_ResultGet", &FrameMobile::ResultGet>(doc::FrameResultGet)
        .method<"FrameMobile_ResultHistoryGet", &FrameMobile::ResultHistoryGet>(doc::FrameResultHistoryGet);

    module.cls<TriggerBasicMobile, API::Trigger>("TriggerBasicMobile")
        .method<"TriggerBasicMobile_ResultGet", &TriggerBasicMobile::ResultGet>(doc::TriggerResultGet)
        .method<"TriggerBasicMobile_ResultHistoryGet", &TriggerBasicMobile::ResultHistoryGet>(
            doc::TriggerResultHistoryGet)
        .method<"TriggerBasicMobile_FilterSourceAddressGet", &TriggerBasicMobile::FilterSourceAddressGet>(
            doc::FilterSourceAddressGet)
        .method<"TriggerBasicMobile_FilterSourceAddressSet", &TriggerBasicMobile::FilterSourceAddressSet>(
            doc::FilterSourceAddressSet)
        .method<"TriggerBasicMobile_FilterUdpSourcePortGet", &TriggerBasicMobile::FilterUdpSourcePortGet>(
            doc::FilterUdpSourcePortGet)
        .method<"TriggerBasicMobile_FilterUdpSourcePortSet", &TriggerBasicMobile::FilterUdpSourcePortSet, Int32Text>(
            doc::FilterUdpSourcePortSet)
        .method<"TriggerBasicMobile_FilterUdpDestinationPortGet", &TriggerBasicMobile::FilterUdpDestinationPortGet>(
            doc::FilterUdpDestinationPortGet)
        .method<"TriggerBasicMobile_FilterUdpDestinationPortSet", &TriggerBasicMobile::FilterUdpDestinationPortSet,
                Int32Text>(doc::FilterUdpDestinationPortSet)
        .method<"TriggerBasicMobile_DurationGet", &TriggerBasicMobile::DurationGet>(doc::DurationGet)
        .method<"TriggerBasicMobile_DurationSet", &TriggerBasicMobile::DurationSet, DurationText>(doc::DurationSet)
        .method<"TriggerBasicMobile_FilterGet", &TriggerBasicMobile::FilterGet>(doc::FilterGet)
        .method<"TriggerBasicMobile_ResultClear", &TriggerBasicMobile::ResultClear>(doc::TriggerResultClear);

    module.more<WirelessEndpoint>()
        .method<"WirelessEndpoint_RxTriggerBasicAdd", &WirelessEndpoint::RxTriggerBasicAdd>(doc::RxTriggerBasicAdd)
        .method<"WirelessEndpoint_RxTriggerBasicGet", &WirelessEndpoint::RxTriggerBasicGet>(doc::RxTriggerBasicGet)
        .method<"WirelessEndpoint_RxTriggerBasicRemove", &WirelessEndpoint::RxTriggerBasicRemove>(
            doc::RxTriggerBasicRemove)
        .method<"WirelessEndpoint_TxStreamAdd", &WirelessEndpoint::TxStreamAdd>(doc::TxStreamAdd)
        .method<"WirelessEndpoint_TxStreamGet", &WirelessEndpoint::TxStreamGet>(doc::TxStreamGet)
        .method<"WirelessEndpoint_TxStreamRemove", &WirelessEndpoint::TxStreamRemove>(doc::TxStreamRemove);

    objectList<"StreamMobileList", StreamMobile, Doc<Size, docs::sizeDeprecated>>(module);
    objectList<"FrameMobileList", FrameMobile>(module);
    objectList<"TriggerBasicMobileList", TriggerBasicMobile, Empty, Doc<Size, docs::sizeDeprecated>>(module);
});

}  // namespace
