// The port's results (counter sets, snapshot, history samples and history)
// and the capabilities of ports and endpoints, with their lists.
#include "DocStrings.h"
#include "ResultHistoryEntries.h"
#include "TableOrder.h"
#include "containers/ObjectList.h"
#include "runtime/Binding.h"

#include "flumen/api/Capability.h"
#include "flumen/api/CapabilityValue.h"
#include "flumen/api/FlumenPortResultData.h"
#include "flumen/api/FlumenPortResultHistory.h"
#include "flumen/api/FlumenPortResultRxData.h"
#include "flumen/api/FlumenPortResultSnapshot.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

#define FLUMEN_NO_FRAMES ":raises DomainError: when no frames were received"
// Appends a versionadded directive by joining literals, so its argument must be a string literal.
// It is used in IntervalDurationGet and undefined again before the doc namespace closes, so the
// name does not reach the bindings below.
#define FLUMEN_ADDED(version) "\n\n.. versionadded:: " version

// Counter sets
constexpr const char* TimestampFirstGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the time at which the first frame was received.", "Nanoseconds since the epoch", "int",
    "DomainError: when no frames were received");
// Documented with the raising form, like TimestampFirstGet and the two frame size getters, because
// these values exist only once a frame was received. Counts and byte totals use the plain form.
constexpr const char* TimestampLastGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the time at which the last frame was received.", "Nanoseconds", "int",
    "DomainError: when no frames were received");
// Has the Rx prefix because three classes each bind a TimestampGet with a different text while all
// doc constants share one namespace. This one serves FlumenPortResultRxData.
constexpr const char* RxTimestampGet = FLUMEN_GETTER_DOC("Returns the time at which the sample was created.",
                                                         "Nanoseconds since the epoch", "int");
constexpr const char* PacketCountGet = FLUMEN_GETTER_DOC("Returns the number of received packets.",
                                                         "The number of packets", "int");
constexpr const char* ByteCountGet = FLUMEN_GETTER_DOC("Returns the number of received bytes.",
                                                       "The number of bytes", "int");
// Counts the same frames as ByteCountGet but with the CRC; the port's MDL, by its own text, leaves
// the CRC out.
constexpr const char* ByteCountWithCRCGet = FLUMEN_GETTER_DOC(
    "Returns the number of received bytes, including the CRC.", "The number of bytes", "int");
constexpr const char* FramesizeMinimumGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the size of the smallest received frame.", "The size in bytes", "int",
    "DomainError: when no frames were received");
constexpr const char* FramesizeMaximumGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the size of the largest received frame.", "The size in bytes", "int",
    "DomainError: when no frames were received");
// Kept apart from IntervalDurationGet, which the sample and the snapshot share and which carries
// the versionadded note.
constexpr const char* RxIntervalDurationGet = FLUMEN_GETTER_DOC("Returns the duration of the sample.",
                                                                "Nanoseconds", "int");
// Bound as a free module function, not as a method. The prefix in its text is the one given to the
// three counter type constants registered beside it.
constexpr const char* ConvertCounterType = FLUMEN_GETTER_DOC(
    "Returns the name of a counter type (FlumenPortResultRxData_CounterType_...).", "The name", "str");

// Snapshot and samples
constexpr const char* RxUnicastGet = FLUMEN_GETTER_DOC("Returns the unicast counters of the port.",
                                                       "The counters", "FlumenPortResultRxData");
// Shared by FlumenPortResultData and FlumenPortResultSnapshot, which both bind an RxBroadcastGet;
// the unicast and all-frames texts are shared the same way.
constexpr const char* RxBroadcastGet = FLUMEN_GETTER_DOC("Returns the broadcast counters of the port.",
                                                         "The counters", "FlumenPortResultRxData");
constexpr const char* RxAllGet = FLUMEN_GETTER_DOC("Returns the counters of all frames received by the port.",
                                                   "The counters", "FlumenPortResultRxData");
// Serves FlumenPortResultData; the snapshot gets SnapshotTimestampGet instead, which speaks of
// server time.
constexpr const char* SampleTimestampGet = FLUMEN_GETTER_DOC("Returns the time at which the sample was created.",
                                                             "Nanoseconds since the epoch", "int");
constexpr const char* SnapshotTimestampGet = FLUMEN_GETTER_DOC(
    "Returns the server time at which the snapshot was created.", "Nanoseconds since the epoch", "int");
// One text for both the sample's and the snapshot's IntervalDurationGet, so an edit here changes
// both.
constexpr const char* IntervalDurationGet = FLUMEN_GETTER_DOC(
    "Returns the configured duration of the sample." FLUMEN_ADDED("2.3.0"), "Nanoseconds", "int");
// Only the snapshot binds Clear; the sample class has no such entry.
constexpr const char* SnapshotClear = FLUMEN_ACTION_DOC(
    "Empties the counters held here until the next refresh; nothing is sent to the server. Counter sets "
    "obtained before can no longer be used.");
// Separate from SnapshotTimestampGet: one gives when the snapshot was requested, the other when it
// was created.
constexpr const char* SnapshotRefreshTimestampGet = FLUMEN_GETTER_DOC(
    "Returns the server time at which the snapshot was requested. It differs from TimestampGet; when the "
    "snapshot is part of a history it equals the history's refresh time stamp.",
    "Nanoseconds since the epoch", "int");

// Capabilities
constexpr const char* StringGet = FLUMEN_GETTER_DOC("Returns the value as a text.", "The text", "str");
constexpr const char* IntegerGet = FLUMEN_GETTER_DOC("Returns the value as an integer.", "The integer", "int");
constexpr const char* BooleanGet = FLUMEN_GETTER_DOC("Returns the value as a boolean.", "The boolean", "bool");
// The three constants it lists are registered after the CapabilityValue class. StringGet,
// IntegerGet and BooleanGet each read the value as one of those types.
constexpr const char* TypeGet = FLUMEN_GETTER_DOC(
    "Returns the type of the value, one of CapabilityValue_Type_BOOLEAN, CapabilityValue_Type_INTEGER and "
    "CapabilityValue_Type_STRING.",
    "The type", "int");
constexpr const char* NameGet = FLUMEN_GETTER_DOC("Returns the human-readable name of the capability.", "The name",
                                                  "str");
constexpr const char* CapabilityDescriptionGet = FLUMEN_GETTER_DOC(
    "Returns the human-readable description of the capability.", "The description", "str");
constexpr const char* VersionAddedGet = FLUMEN_GETTER_DOC(
    "Returns the server or Rallyhub version that added the capability.", "The version", "str");
constexpr const char* ValueGet = FLUMEN_GETTER_DOC("Returns the value of the capability.", "The value",
                                                   "CapabilityValue");
// Hand-written for the __lshift__ function bound on the std::ostream type text. It documents C++
// types, std::ostream and int, because the entry wraps the stream operator of
// CapabilityValue::Type.
constexpr const char* StreamType =
    "\n\nWrites the text of a capability value type (\"Boolean\", \"Integer\", \"String\") to a "
    "stream.\n\n:param stream: The output stream\n:type stream: std::ostream\n:param type: One of "
    "CapabilityValue_Type_BOOLEAN, CapabilityValue_Type_INTEGER and CapabilityValue_Type_STRING\n"
    ":type type: int\n:return: The same stream\n:rtype: std::ostream\n\n\n";

#undef FLUMEN_ADDED
#undef FLUMEN_NO_FRAMES

}  // namespace doc

using API::Capability;
using API::CapabilityValue;
using API::FlumenPortResultData;
using API::FlumenPortResultHistory;
using API::FlumenPortResultRxData;
using API::FlumenPortResultSnapshot;

// Built the same way as the ports binding, here with TableOrder::PortResults, and its lambda
// declares the result and capability types.
const BindingFile portResults(TableOrder::PortResults, [](Module& module) {
    // The receive counter set, with AbstractObject as its base. TimestampGet takes
    // doc::RxTimestampGet and IntervalDurationGet takes doc::RxIntervalDurationGet, because the
    // shorter doc names belong to the sample and the snapshot.
    module.cls<FlumenPortResultRxData, API::AbstractObject>("FlumenPortResultRxData")
        .method<"FlumenPortResultRxData_TimestampFirstGet", &FlumenPortResultRxData::TimestampFirstGet>(
            doc::TimestampFirstGet)
        .method<"FlumenPortResultRxData_TimestampLastGet", &FlumenPortResultRxData::TimestampLastGet>(
            doc::TimestampLastGet)
        .method<"FlumenPortResultRxData_TimestampGet", &FlumenPortResultRxData::TimestampGet>(doc::RxTimestampGet)
        .method<"FlumenPortResultRxData_PacketCountGet", &FlumenPortResultRxData::PacketCountGet>(
            doc::PacketCountGet)
        .method<"FlumenPortResultRxData_ByteCountGet", &FlumenPortResultRxData::ByteCountGet>(doc::ByteCountGet)
        .method<"FlumenPortResultRxData_ByteCountWithCRCGet", &FlumenPortResultRxData::ByteCountWithCRCGet>(
            doc::ByteCountWithCRCGet)
        .method<"FlumenPortResultRxData_FramesizeMinimumGet", &FlumenPortResultRxData::FramesizeMinimumGet>(
            doc::FramesizeMinimumGet)
        .method<"FlumenPortResultRxData_FramesizeMaximumGet", &FlumenPortResultRxData::FramesizeMaximumGet>(
            doc::FramesizeMaximumGet)
        .method<"FlumenPortResultRxData_IntervalDurationGet", &FlumenPortResultRxData::IntervalDurationGet>(
            doc::RxIntervalDurationGet);
    // The enum values go in as plain module constants whose names carry the class and CounterType
    // prefix, the prefix that the ConvertCounterType text points to.
    module.function<"ConvertCounterType", &API::ConvertCounterType>(doc::ConvertCounterType);
    module.constant("FlumenPortResultRxData_CounterType_RxBroadcast", FlumenPortResultRxData::RxBroadcast)
        .constant("FlumenPortResultRxData_CounterType_RxUnicast", FlumenPortResultRxData::RxUnicast)
        .constant("FlumenPortResultRxData_CounterType_RxAll", FlumenPortResultRxData::RxAll);

    // The per-sample counters. The class is declared before FlumenPortResultDataList and before
    // the history entries that name it as their element type.
    module.cls<FlumenPortResultData, API::AbstractObject>("FlumenPortResultData")
        .method<"FlumenPortResultData_RxUnicastGet", &FlumenPortResultData::RxUnicastGet>(doc::RxUnicastGet)
        .method<"FlumenPortResultData_RxBroadcastGet", &FlumenPortResultData::RxBroadcastGet>(doc::RxBroadcastGet)
        .method<"FlumenPortResultData_RxAllGet", &FlumenPortResultData::RxAllGet>(doc::RxAllGet)
        .method<"FlumenPortResultData_TimestampGet", &FlumenPortResultData::TimestampGet>(doc::SampleTimestampGet)
        .method<"FlumenPortResultData_IntervalDurationGet", &FlumenPortResultData::IntervalDurationGet>(
            doc::IntervalDurationGet);
    // A list with objectList's default operations over the sample class.
    objectList<"FlumenPortResultDataList", FlumenPortResultData>(module);

    // Derives from AbstractRefreshableResult rather than AbstractObject, like the history. It
    // shares its counter and interval texts with the sample class but has its own timestamp texts.
    module.cls<FlumenPortResultSnapshot, API::AbstractRefreshableResult>("FlumenPortResultSnapshot")
        .method<"FlumenPortResultSnapshot_Clear", &FlumenPortResultSnapshot::Clear>(doc::SnapshotClear)
        .method<"FlumenPortResultSnapshot_RxUnicastGet", &FlumenPortResultSnapshot::RxUnicastGet>(doc::RxUnicastGet)
        .method<"FlumenPortResultSnapshot_RxBroadcastGet", &FlumenPortResultSnapshot::RxBroadcastGet>(
            doc::RxBroadcastGet)
        .method<"FlumenPortResultSnapshot_RxAllGet", &FlumenPortResultSnapshot::RxAllGet>(doc::RxAllGet)
        .method<"FlumenPortResultSnapshot_TimestampGet", &FlumenPortResultSnapshot::TimestampGet>(
            doc::SnapshotTimestampGet)
        .method<"FlumenPortResultSnapshot_IntervalDurationGet", &FlumenPortResultSnapshot::IntervalDurationGet>(
            doc::IntervalDurationGet)
        .method<"FlumenPortResultSnapshot_RefreshTimestampGet", &FlumenPortResultSnapshot::RefreshTimestampGet>(
            doc::SnapshotRefreshTimestampGet);

    // historyEntries adds the history's entries to the class that cls returns, with
    // FlumenPortResultData named as the element type; that class and its list are declared above.
    historyEntries<"FlumenPortResultHistory", "FlumenPortResultData">(
        module.cls<FlumenPortResultHistory, API::AbstractRefreshableResult>("FlumenPortResultHistory"));

    // The value behind a capability. Which getter applies depends on TypeGet, whose results are
    // the constants registered next.
    module.cls<CapabilityValue, API::AbstractObject>("CapabilityValue")
        .method<"CapabilityValue_StringGet", &CapabilityValue::StringGet>(doc::StringGet)
        .method<"CapabilityValue_IntegerGet", &CapabilityValue::IntegerGet>(doc::IntegerGet)
        .method<"CapabilityValue_BooleanGet", &CapabilityValue::BooleanGet>(doc::BooleanGet)
        .method<"CapabilityValue_TypeGet", &CapabilityValue::TypeGet>(doc::TypeGet);
    // Module-level constants named with the class and Type prefix; the TypeGet and StreamType
    // texts list them by these names.
    module.constant("CapabilityValue_Type_BOOLEAN", CapabilityValue::BOOLEAN)
        .constant("CapabilityValue_Type_INTEGER", CapabilityValue::INTEGER)
        .constant("CapabilityValue_Type_STRING", CapabilityValue::STRING);
    // The stream operator of the value type. No entry hands out a stream yet;
    // once a class is declared for std::ostream, its objects serve here as they are.
    module.typeText<std::ostream>("std::ostream")
        .function<"__lshift__", static_cast<std::ostream& (*)(std::ostream&, CapabilityValue::Type)>(&API::operator<<)>(
            doc::StreamType);

    // Capabilities reach Python borrowed: deleting one that Python does not own is refused.
    module.cls<Capability, API::AbstractObject>("Capability")
        .method<"Capability_NameGet", &Capability::NameGet>(doc::NameGet)
        .method<"Capability_CapabilityDescriptionGet", &Capability::CapabilityDescriptionGet>(
            doc::CapabilityDescriptionGet)
        .method<"Capability_VersionAddedGet", &Capability::VersionAddedGet>(doc::VersionAddedGet)
        .method<"Capability_ValueGet", &Capability::ValueGet>(doc::ValueGet)
        .destructor<"delete_Capability">();
    // The list type that the FlumenPort_CapabilityListGet doc names, with objectList's default
    // operations over the Capability class declared just before.
    objectList<"CapabilityList", Capability>(module);
});

}  // namespace
