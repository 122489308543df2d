// The traffic of wireless endpoints: the endpoint's streams and their frames,
// its basic triggers and latency receivers, with their lists (the endpoint's
// entries that make, list and remove them stand with its other entries).
// Python receives these objects borrowed: the endpoint owns its streams and
// receivers, a stream its frames, each its results.
#include "DocStrings.h"
#include "TableOrder.h"
#include "containers/ContainerDocs.h"
#include "containers/ObjectList.h"
#include "runtime/Binding.h"

#include "flumen/api/FrameMobile.h"
#include "flumen/api/LatencyBasicMobile.h"
#include "flumen/api/LatencyBasicResultHistory.h"
#include "flumen/api/LatencyBasicResultSnapshot.h"
#include "flumen/api/LatencyDistributionMobile.h"
#include "flumen/api/LatencyDistributionResultHistory.h"
#include "flumen/api/LatencyDistributionResultSnapshot.h"
#include "flumen/api/FrameResultHistory.h"
#include "flumen/api/FrameResultSnapshot.h"
#include "flumen/api/FrameTagTx.h"
#include "flumen/api/StreamMobile.h"
#include "flumen/api/StreamResultHistory.h"
#include "flumen/api/StreamResultSnapshot.h"
#include "flumen/api/TriggerBasicMobile.h"
#include "flumen/api/TriggerBasicResultHistory.h"
#include "flumen/api/TriggerBasicResultSnapshot.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;


namespace doc {

// StreamMobile
constexpr const char* NumberOfFramesGet =
    FLUMEN_GETTER_DOC("Returns the number of frames the stream sends.", "The number of frames", "int");
// Setters here name their argument through FLUMEN_PARAM_DOC instead of FLUMEN_SETTER_DOC. For this
// one the literals join into "\n\nSets the number of frames the stream sends.\n\n:param frames:
// The number of frames\n:type frames: int\n\n\n".
constexpr const char* NumberOfFramesSet =
    FLUMEN_PARAM_DOC("Sets the number of frames the stream sends.", "frames", "The number of frames", "int");
// Each Get/Set pair below repeats the same description stem and unit. A change to one side's
// wording or unit belongs on both sides.
constexpr const char* InterFrameGapGet =
    FLUMEN_GETTER_DOC("Returns the time between the starts of two frames.", "Nanoseconds", "int");
// The argument name "gap" exists only in this text, where it appears in both the :param and the
// :type line.
constexpr const char* InterFrameGapSet =
    FLUMEN_PARAM_DOC("Sets the time between the starts of two frames.", "gap", "Nanoseconds", "int");
// This uses the same nanosecond unit as the gap. Its setter is bound with Int64Text, like the gap
// and frame-count setters.
constexpr const char* InitialTimeToWaitGet =
    FLUMEN_GETTER_DOC("Returns the delay before the first frame.", "Nanoseconds", "int");
constexpr const char* InitialTimeToWaitSet =
    FLUMEN_PARAM_DOC("Sets the delay before the first frame.", "wait", "Nanoseconds", "int");
// An action doc holds only the description between the leading blank line and the three closing
// newlines. It has no :return: or :rtype: field.
constexpr const char* StreamResultClear = FLUMEN_ACTION_DOC("Clears all results of the stream.");
// The two sentences are adjacent parts of one literal argument, so they form one paragraph before
// ":return:".
constexpr const char* StreamResultGet = FLUMEN_GETTER_DOC(
    "Returns the cumulative transmit counters. A refresh of the stream replaces them by a new object.",
    "The counters", "StreamResultSnapshot");
// The rtype text is plain and checked by nothing here. It has to be kept equal to the Python class
// name by hand.
constexpr const char* StreamResultHistoryGet =
    FLUMEN_GETTER_DOC("Returns the transmit counters over time.", "The history", "StreamResultHistory");
// FrameAdd takes no argument and returns the new frame, so it uses the getter shape rather than an
// action or parameter shape.
constexpr const char* FrameAdd = FLUMEN_GETTER_DOC(
    "Adds a frame to the stream; an endpoint sends one frame per stream.", "The frame", "FrameMobile");
// FrameMobileList in the rtype is the list class declared by objectList at the end of the binding
// below.
constexpr const char* FrameGet = FLUMEN_GETTER_DOC("Returns the frames of the stream in the order they were added.",
                                                   "A copy of the list", "FrameMobileList");
// This is the only stream entry whose argument is an object rather than a number or a string.
constexpr const char* FrameDestroy =
    FLUMEN_PARAM_DOC("Removes a frame from the stream and destroys it.", "frame", "The frame", "FrameMobile");
// The stream ports document a range of 1 to 65535, while the filter port setters further down
// document only "1 or more". Both kinds are bound with Int32Text.
constexpr const char* SourcePortSet =
    FLUMEN_PARAM_DOC("Sets the UDP source port.", "port", "The port, 1 to 65535", "int");
constexpr const char* SourcePortGet = FLUMEN_GETTER_DOC("Returns the UDP source port.", "The port", "int");
// DestinationAddressSet takes a string, so its binding carries no Texts type, unlike the port
// setters next to it.
constexpr const char* DestinationAddressSet = FLUMEN_PARAM_DOC(
    "Sets the address the frames go to.", "address", "An IPv4 or IPv6 address", "str");
constexpr const char* DestinationAddressGet =
    FLUMEN_GETTER_DOC("Returns the address the frames go to.", "The address", "str");
// This mirrors SourcePortSet word for word except for the direction, and is bound the same way
// with Int32Text.
constexpr const char* DestinationPortSet =
    FLUMEN_PARAM_DOC("Sets the UDP destination port.", "port", "The port, 1 to 65535", "int");
constexpr const char* DestinationPortGet = FLUMEN_GETTER_DOC("Returns the UDP destination port.", "The port", "int");
// The :return: and :type text just says "The field"; no width or range is stated for it.
constexpr const char* TypeOfServiceGet =
    FLUMEN_GETTER_DOC("Returns the contents of the IP type-of-service field.", "The field", "int");
// The argument name is written in Python's snake case, "type_of_service". The setter is bound with
// Int32Text, like the ports.
constexpr const char* TypeOfServiceSet = FLUMEN_PARAM_DOC("Sets the contents of the IP type-of-service field.",
                                                           "type_of_service", "The field", "int");

// FrameMobile
constexpr const char* FrameTagTimeGet = FLUMEN_GETTER_DOC(
    "Returns the frame's time-stamp tag, disabled until enabled. Time tagging takes extra resources on the "
    "endpoint.\n\n.. versionadded:: 2.6.0",
    "The tag", "FrameTagTx");
// The description carries quoted examples; the single quotes are plain characters inside the C
// literal. Per the description, each of the three inputs must name the same two bytes.
constexpr const char* PayloadSet = FLUMEN_PARAM_DOC(
    "Sets the UDP payload. Blanks, tabs and every '0x' are ignored: '0x01 0x02', '0102' and '01 02' are the same.",
    "payload", "Hexadecimal digits", "str");
// The default stated here, 60 zero bytes, is the value a caller reads back from a frame whose
// payload was never set.
constexpr const char* PayloadGet =
    FLUMEN_GETTER_DOC("Returns the UDP payload; a new frame has 60 zero bytes.", "Lower-case hexadecimal digits", "str");
// These three frame docs are bound on FrameMobile only. The result classes they return are
// declared in FrameResultsBinding.cpp.
constexpr const char* FrameResultClear = FLUMEN_ACTION_DOC("Clears the transmit counters of the frame.");
// The rtype FrameResultSnapshot matches the class name registered by frameResults.
constexpr const char* FrameResultGet =
    FLUMEN_GETTER_DOC("Returns the frame's transmit counters.", "The counters", "FrameResultSnapshot");
// The rtype FrameResultHistory matches the class name that historyEntries registers in
// frameResults.
constexpr const char* FrameResultHistoryGet =
    FLUMEN_GETTER_DOC("Returns the frame's transmit counters over time.", "The history", "FrameResultHistory");

// TriggerBasicMobile
constexpr const char* TriggerResultGet = FLUMEN_GETTER_DOC(
    "Returns the cumulative receive counters, made and fetched on the first call.", "The counters",
    "TriggerBasicResultSnapshot");
// Only TriggerBasicMobile binds this history doc and TriggerResultGet. The latency receivers use
// their own Latency and Distribution texts.
constexpr const char* TriggerResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns the cumulative and interval receive counters over time.", "The history", "TriggerBasicResultHistory");
// From here to FilterGet, each doc is bound on TriggerBasicMobile, LatencyBasicMobile and
// LatencyDistributionMobile alike. A wording change therefore reaches all three classes.
constexpr const char* FilterSourceAddressGet =
    FLUMEN_GETTER_DOC("Returns the source address the endpoint filters on.", "The address", "str");
constexpr const char* FilterSourceAddressSet =
    FLUMEN_PARAM_DOC("Sets the source address the endpoint filters on.", "address", "The address", "str");
constexpr const char* FilterUdpSourcePortGet =
    FLUMEN_GETTER_DOC("Returns the UDP source port the endpoint filters on.", "The port", "int");
// All three receiver classes bind this filter port setter with Int32Text.
constexpr const char* FilterUdpSourcePortSet =
    FLUMEN_PARAM_DOC("Sets the UDP source port the endpoint filters on.", "port", "The port, 1 or more", "int");
constexpr const char* FilterUdpDestinationPortGet =
    FLUMEN_GETTER_DOC("Returns the UDP destination port the endpoint filters on.", "The port", "int");
// This uses the same "1 or more" wording as the source port filter, and the same Int32Text on all
// three classes.
constexpr const char* FilterUdpDestinationPortSet = FLUMEN_PARAM_DOC(
    "Sets the UDP destination port the endpoint filters on.", "port", "The port, 1 or more", "int");
// The "never set" case described here is the one every receiver starts in until DurationSet is
// called.
constexpr const char* DurationGet = FLUMEN_GETTER_DOC(
    "Returns how long the endpoint listens; never set, it listens for the whole scenario.", "Nanoseconds", "int");
// Every DurationSet is bound through DurationText, whose type text is "std::int64_t", not
// Int64Text's "int64".
constexpr const char* DurationSet =
    FLUMEN_PARAM_DOC("Sets how long the endpoint listens.", "duration", "Nanoseconds, 1 or more", "int");
// The :return: text is a template, with placeholders in angle brackets and a leading blank inside
// the quotes. It is built from the three filter fields set above.
constexpr const char* FilterGet = FLUMEN_GETTER_DOC(
    "Returns the filter made of the source address and the two UDP ports.",
    "' ip src <address> && udp src <port> && udp dst <port>'", "str");
// Only TriggerBasicMobile uses this clear text. LatencyBasicMobile has LatencyResultClear and
// LatencyDistributionMobile has DistributionResultClear.
constexpr const char* TriggerResultClear = FLUMEN_ACTION_DOC(
    "Empties the history and zeroes the snapshot in place, then clears the counters on the endpoint.");

// LatencyBasicMobile, LatencyDistributionMobile
constexpr const char* LatencyResultClear = FLUMEN_ACTION_DOC(
    "Empties the kept snapshot and history, then has the endpoint reset the counters.");
// Despite the heading above, LatencyResultClear, this history doc and LatencyResultGet are bound
// only on LatencyBasicMobile. The distribution receiver has Distribution* texts of its own.
constexpr const char* LatencyResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns the cumulative and interval latency counters over time.", "The history", "LatencyBasicResultHistory");
constexpr const char* LatencyResultGet = FLUMEN_GETTER_DOC(
    "Returns the cumulative latency counters, made and fetched on the first call.", "The counters",
    "LatencyBasicResultSnapshot");
// Both latency classes give their FilterSet entry this doc, which documents the argument as
// ignored. TriggerBasicMobile binds no FilterSet at all.
constexpr const char* FilterSetIgnored =
    FLUMEN_PARAM_DOC("Has no effect: the filter is set through its three fields.", "filter", "Ignored", "str");
// Here each call is described as yielding a new snapshot. This differs from LatencyResultGet,
// whose snapshot is made once on the first call.
constexpr const char* DistributionResultGet = FLUMEN_GETTER_DOC(
    "Returns a new snapshot of the distribution, fetched now; the one returned before is no longer valid.",
    "The snapshot", "LatencyDistributionResultSnapshot");
// The history rtype matches the class name LatencyDistributionResultHistory, which this file only
// includes.
constexpr const char* DistributionResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns the interval and cumulative distributions over time.\n\n.. versionadded:: 2.20.0", "The history",
    "LatencyDistributionResultHistory");
// Like BucketWidthGet, this is described as asking the endpoint on every call rather than reading
// a kept value.
constexpr const char* BucketCountGet = FLUMEN_GETTER_DOC(
    "Returns the number of buckets over the range, asked from the endpoint on every call.", "The count", "int");
constexpr const char* BucketWidthGet = FLUMEN_GETTER_DOC(
    "Returns the width of one bucket, asked from the endpoint on every call.", "Nanoseconds, at least 1", "int");
// The rtype Int64Pair holds (minimum, maximum). The half-open "[0, 1 s[" notation marks the
// maximum as excluded, matching RangeMaximumGet and RangeSet.
constexpr const char* RangeGet = FLUMEN_GETTER_DOC(
    "Returns the range; the maximum is outside it. A new receiver has the endpoint's, by default [0, 1 s[.",
    "(minimum, maximum) in nanoseconds", "Int64Pair");
// This is the first member of the pair that RangeGet returns.
constexpr const char* RangeMinimumGet = FLUMEN_GETTER_DOC("Returns the lower end of the range.", "Nanoseconds", "int");
// This is the second member of the pair, excluded from the range.
constexpr const char* RangeMaximumGet =
    FLUMEN_GETTER_DOC("Returns the upper end of the range, outside it.", "Nanoseconds", "int");
// This text is written by hand because the macros describe at most one argument. It keeps their
// shape: a leading blank line, one :param/:type pair per argument in call order, and three closing
// newlines. RangeText lists two "int64_t" entries after its empty one, one per argument.
constexpr const char* RangeSet =
    "\n\nSets the range; the endpoint checks it.\n\n:param minimum: Nanoseconds\n:type minimum: int\n"
    ":param maximum: Nanoseconds, outside the range\n:type maximum: int\n\n\n";
// Unlike TriggerResultClear, this text says the kept snapshots and histories are not emptied here.
constexpr const char* DistributionResultClear = FLUMEN_ACTION_DOC(
    "Has the endpoint reset the counters; snapshots and histories keep their values until their next refresh.");

}  // namespace doc

using API::FrameMobile;
using API::LatencyBasicMobile;
using API::LatencyDistributionMobile;
using API::StreamMobile;
using API::TriggerBasicMobile;

using Int64Text = Texts<"", "int64">;
using Int32Text = Texts<"", "int32_t">;
using DurationText = Texts<"", "std::int64_t">;
using RangeText = Texts<"", "int64_t", "int64_t">;

// endpointTraffic is a namespace-scope constant. Its constructor receives the TableOrder key and a
// lambda that declares every class and list of this file on the Module it is handed.
const BindingFile endpointTraffic(TableOrder::EndpointTraffic, [](Module& module) {
    // Each entry is method<Python name, member pointer[, Texts]>(doc), with names spelled
    // "Class_Method". Integer setters add a Texts type: Int64Text for frame counts and nanosecond
    // times, Int32Text for ports and the type-of-service field. FrameGet instead passes
    // Texts<"API::StreamMobile *">.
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
        .method<"StreamMobile_FrameGet", &StreamMobile::FrameGet, Texts<"API::StreamMobile *">>(doc::FrameGet)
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

    // FrameMobile_StreamGet is passed no doc string; it is the only entry in this file without
    // one.
    module.cls<FrameMobile, API::AbstractObject>("FrameMobile")
        .method<"FrameMobile_FrameTagTimeGet", &FrameMobile::FrameTagTimeGet>(doc::FrameTagTimeGet)
        .method<"FrameMobile_PayloadSet", &FrameMobile::PayloadSet>(doc::PayloadSet)
        .method<"FrameMobile_PayloadGet", &FrameMobile::PayloadGet>(doc::PayloadGet)
        .method<"FrameMobile_StreamGet", &FrameMobile::StreamGet>()
        .method<"FrameMobile_ResultClear", &FrameMobile::ResultClear>(doc::FrameResultClear)
        .method<"FrameMobile_ResultGet", &FrameMobile::ResultGet>(doc::FrameResultGet)
        .method<"FrameMobile_ResultHistoryGet", &FrameMobile::ResultHistoryGet>(doc::FrameResultHistoryGet);

    // TriggerBasicMobile is declared under API::Trigger and the two latency classes under
    // API::Latency. The stream and the frame are declared under API::AbstractObject.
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

    using LB = LatencyBasicMobile;
    // LB and LD are local aliases that only shorten the member pointers; the Python names still
    // spell out the full class names. This class repeats the trigger's filter and duration entries
    // with the same docs and Texts.
    module.cls<LB, API::Latency>("LatencyBasicMobile")
        .method<"LatencyBasicMobile_ResultClear", &LB::ResultClear>(doc::LatencyResultClear)
        .method<"LatencyBasicMobile_ResultHistoryGet", &LB::ResultHistoryGet>(doc::LatencyResultHistoryGet)
        .method<"LatencyBasicMobile_ResultGet", &LB::ResultGet>(doc::LatencyResultGet)
        .method<"LatencyBasicMobile_FilterSourceAddressGet", &LB::FilterSourceAddressGet>(doc::FilterSourceAddressGet)
        .method<"LatencyBasicMobile_FilterSourceAddressSet", &LB::FilterSourceAddressSet>(doc::FilterSourceAddressSet)
        .method<"LatencyBasicMobile_FilterUdpSourcePortGet", &LB::FilterUdpSourcePortGet>(doc::FilterUdpSourcePortGet)
        .method<"LatencyBasicMobile_FilterUdpSourcePortSet", &LB::FilterUdpSourcePortSet, Int32Text>(
            doc::FilterUdpSourcePortSet)
        .method<"LatencyBasicMobile_FilterUdpDestinationPortGet", &LB::FilterUdpDestinationPortGet>(
            doc::FilterUdpDestinationPortGet)
        .method<"LatencyBasicMobile_FilterUdpDestinationPortSet", &LB::FilterUdpDestinationPortSet, Int32Text>(
            doc::FilterUdpDestinationPortSet)
        .method<"LatencyBasicMobile_DurationGet", &LB::DurationGet>(doc::DurationGet)
        .method<"LatencyBasicMobile_DurationSet", &LB::DurationSet, DurationText>(doc::DurationSet)
        .method<"LatencyBasicMobile_FilterGet", &LB::FilterGet>(doc::FilterGet)
        .method<"LatencyBasicMobile_FilterSet", &LB::FilterSet>(doc::FilterSetIgnored);

    using LD = LatencyDistributionMobile;
    // This class binds its own result, history and clear docs. It adds bucket and range entries;
    // RangeSet is its only entry with two arguments, typed by RangeText.
    module.cls<LD, API::Latency>("LatencyDistributionMobile")
        .method<"LatencyDistributionMobile_ResultGet", &LD::ResultGet>(doc::DistributionResultGet)
        .method<"LatencyDistributionMobile_ResultHistoryGet", &LD::ResultHistoryGet>(doc::DistributionResultHistoryGet)
        .method<"LatencyDistributionMobile_BucketCountGet", &LD::BucketCountGet>(doc::BucketCountGet)
        .method<"LatencyDistributionMobile_BucketWidthGet", &LD::BucketWidthGet>(doc::BucketWidthGet)
        .method<"LatencyDistributionMobile_RangeGet", &LD::RangeGet>(doc::RangeGet)
        .method<"LatencyDistributionMobile_RangeMinimumGet", &LD::RangeMinimumGet>(doc::RangeMinimumGet)
        .method<"LatencyDistributionMobile_RangeMaximumGet", &LD::RangeMaximumGet>(doc::RangeMaximumGet)
        .method<"LatencyDistributionMobile_RangeSet", &LD::RangeSet, RangeText>(doc::RangeSet)
        .method<"LatencyDistributionMobile_ResultClear", &LD::ResultClear>(doc::DistributionResultClear)
        .method<"LatencyDistributionMobile_FilterSet", &LD::FilterSet>(doc::FilterSetIgnored)
        .method<"LatencyDistributionMobile_FilterGet", &LD::FilterGet>(doc::FilterGet)
        .method<"LatencyDistributionMobile_FilterSourceAddressGet", &LD::FilterSourceAddressGet>(
            doc::FilterSourceAddressGet)
        .method<"LatencyDistributionMobile_FilterSourceAddressSet", &LD::FilterSourceAddressSet>(
            doc::FilterSourceAddressSet)
        .method<"LatencyDistributionMobile_FilterUdpSourcePortGet", &LD::FilterUdpSourcePortGet>(
            doc::FilterUdpSourcePortGet)
        .method<"LatencyDistributionMobile_FilterUdpSourcePortSet", &LD::FilterUdpSourcePortSet, Int32Text>(
            doc::FilterUdpSourcePortSet)
        .method<"LatencyDistributionMobile_FilterUdpDestinationPortGet", &LD::FilterUdpDestinationPortGet>(
            doc::FilterUdpDestinationPortGet)
        .method<"LatencyDistributionMobile_FilterUdpDestinationPortSet", &LD::FilterUdpDestinationPortSet,
                Int32Text>(doc::FilterUdpDestinationPortSet)
        .method<"LatencyDistributionMobile_DurationGet", &LD::DurationGet>(doc::DurationGet)
        .method<"LatencyDistributionMobile_DurationSet", &LD::DurationSet, DurationText>(doc::DurationSet);

    // objectList declares one list class per element type, named by its first template argument.
    // The options after the element differ by list: the stream and trigger lists pass Doc<Size,
    // docs::sizeDeprecated>.
    objectList<"StreamMobileList", StreamMobile, Doc<Size, docs::sizeDeprecated>>(module);
    // FrameMobileList is the class named as the rtype in doc::FrameGet. It passes no options after
    // the element.
    objectList<"FrameMobileList", FrameMobile>(module);
    // The trigger list passes Empty before the same Doc option the stream list uses.
    objectList<"TriggerBasicMobileList", TriggerBasicMobile, Empty, Doc<Size, docs::sizeDeprecated>>(module);
    // This is the only list in the file that passes FullVector<>.
    objectList<"LatencyBasicMobileList", LatencyBasicMobile, FullVector<>>(module);
    // Like the frame list, this one takes no options after the element type.
    objectList<"LatencyDistributionMobileList", LatencyDistributionMobile>(module);
});

}  // namespace
