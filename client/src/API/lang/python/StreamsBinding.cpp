// Transmit streams and their frames, the stream's result snapshot and runtime
// status with its conversions and constants, and the lists of streams and
// frames. Python receives these objects borrowed: the port owns its streams,
// a stream its frames and results.
#include "DocStrings.h"
#include "TableOrder.h"
#include "containers/ContainerDocs.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "flumen/api/Frame.h"
#include "flumen/api/FrameResultHistory.h"
#include "flumen/api/FrameResultSnapshot.h"
#include "flumen/api/Stream.h"
#include "flumen/api/StreamResultHistory.h"
#include "flumen/api/StreamResultSnapshot.h"
#include "flumen/api/StreamRuntimeStatus.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

// Appends a reST versionadded directive after a blank line; it works only by literal
// concatenation, so both it and its argument must be string literals placed right after another
// literal, as in the descriptions below.
#define FLUMEN_ADDED(version) "\n\n.. versionadded:: " version
// Appends the Sphinx autodoc ':meta private:' field, which hides the member from the generated
// docs while the binding still exposes it to Python.
#define FLUMEN_PRIVATE "\n\n:meta private:"

// Stream
constexpr const char* NumberOfFramesGet = FLUMEN_GETTER_DOC(
    "Returns the number of frames the stream sends in all; 100 for a new stream.", "The number of frames", "int");
// FLUMEN_PARAM_DOC takes the description, the parameter's name, the parameter's meaning and its
// Python type; the ':raises' field rides inside the description text, after a blank line so reST
// reads it as a field of its own.
constexpr const char* NumberOfFramesSet = FLUMEN_PARAM_DOC(
    "Sets the number of frames the stream sends in all.\n\n:raises ConfigError: when the server refuses it",
    "frames", "The number of frames", "int");
// Gap and wait are documented in nanoseconds, so the 10 ms default of a new stream reads back as
// 10000000.
constexpr const char* InterFrameGapGet = FLUMEN_GETTER_DOC(
    "Returns the time between the starts of two frames; 10 ms for a new stream.", "Nanoseconds", "int");
constexpr const char* InterFrameGapSet = FLUMEN_PARAM_DOC(
    "Sets the time between the starts of two frames.\n\n:raises ConfigError: when the server refuses it", "gap",
    "Nanoseconds", "int");
constexpr const char* InitialTimeToWaitGet = FLUMEN_GETTER_DOC(
    "Returns the time between the start of the stream and its first frame; 0 for a new stream.", "Nanoseconds",
    "int");
// Adjacent literals with no comma between them form one macro argument and are joined into a
// single description string.
constexpr const char* InitialTimeToWaitSet = FLUMEN_PARAM_DOC(
    "Sets the time between the start of the stream and its first frame.\n\n"
    ":raises ConfigError: when the server refuses it",
    "wait", "Nanoseconds", "int");
// FLUMEN_ACTION_DOC takes only a description, for members documented with neither a parameter nor
// a result.
constexpr const char* StreamStart = FLUMEN_ACTION_DOC("Starts sending the stream's frames.");
constexpr const char* StreamStop = FLUMEN_ACTION_DOC("Stops sending the stream's frames.");
// FLUMEN_ADDED sits inside the description argument, so the version note ends up after the
// description text.
constexpr const char* StreamResultClear = FLUMEN_ACTION_DOC(
    "Zeroes the stream's counters on the server and empties its snapshot and history until the next refresh." FLUMEN_ADDED(
        "2.1.0"));
// The third argument is the Python return type shown in the docs; it names the class registered as
// StreamResultSnapshot further down.
constexpr const char* StreamResultGet = FLUMEN_GETTER_DOC(
    "Returns the stream's transmit counters; the first call makes them and fetches them.",
    "The snapshot, the same object on every call", "StreamResultSnapshot");
// The history is the StreamResultHistory class registered in the stream results binding file, not
// in this one.
constexpr const char* StreamResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns the stream's counters over time; the first call makes the history and fetches it.",
    "The history, the same object on every call", "StreamResultHistory");
constexpr const char* FrameResultGet = FLUMEN_GETTER_DOC(
    "Returns the frame's transmit counters; the first call makes them and fetches them.",
    "The snapshot, the same object on every call", "FrameResultSnapshot");
constexpr const char* FrameResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns the frame's counters over time; the first call makes the history and fetches it.",
    "The history, the same object on every call", "FrameResultHistory");
// The return type names StreamRuntimeStatus, whose getters and constants are registered later in
// this file.
constexpr const char* StatusGet = FLUMEN_GETTER_DOC(
    "Returns the stream's runtime status; the first call makes it and fetches it.",
    "The status, the same object on every call", "StreamRuntimeStatus");
// Documented with the getter form because the call takes no argument and returns the new frame.
constexpr const char* FrameAdd = FLUMEN_GETTER_DOC("Adds a frame of 60 zero bytes at the end of the stream.",
                                                   "The frame", "Frame");
// The return type names FrameList, the list class registered at the end of the registration
// lambda.
constexpr const char* FrameGet = FLUMEN_GETTER_DOC("Returns the stream's frames in the order they were added.",
                                                   "A copy of the list", "FrameList");
// The parameter's type text names Frame, the class bound right after Stream.
constexpr const char* FrameDestroy = FLUMEN_PARAM_DOC(
    "Removes a frame from the stream and destroys it; a frame of another stream is left alone.", "frame",
    "The frame", "Frame");

// Frame
constexpr const char* BytesSet = FLUMEN_PARAM_DOC(
    "Sets the frame's bytes, without the frame check sequence.\n\n"
    ":raises ConfigError: when the text is no hex text or the server refuses the bytes\n\n"
    "Example\n\n.. code-block:: python\n\n   frame.BytesSet('ff ff ff ff ff ff 02 00 00 00 00 01 08 00')",
    "text", "Hex digits; blanks, tabs and '0x' are ignored", "str");
// Pairs with BytesSet; for the 14-byte header in the BytesSet example this getter returns 28 hex
// digits.
constexpr const char* BytesGet = FLUMEN_GETTER_DOC("Returns the frame's bytes.",
                                                   "Two lower-case hex digits per byte", "str");
// Both switch macros splice 'what' between fixed literals, so the argument must be a string
// literal; they are undefined again once the frame docs are done.
#define FLUMEN_SWITCH_SET_DOC(what) \
    FLUMEN_PARAM_DOC("Lets the server compute the " what " of the frame.", "enable", "On or off", "bool")
// Same splicing as the setter form, but through FLUMEN_GETTER_DOC with a bool result instead of a
// bool parameter.
#define FLUMEN_SWITCH_GET_DOC(what) \
    FLUMEN_GETTER_DOC("Tells whether the server computes the " what " of the frame.", "On or off", "bool")
// Each Enable/Get name pairs with a Set/Is name further down, and each pair gets the same wording.
constexpr const char* L3AutoChecksumEnable = FLUMEN_SWITCH_SET_DOC("layer 3 checksum");
constexpr const char* L3AutoChecksumGet = FLUMEN_SWITCH_GET_DOC("layer 3 checksum");
constexpr const char* L3AutoLengthEnable = FLUMEN_SWITCH_SET_DOC("layer 3 length field");
constexpr const char* L3AutoLengthGet = FLUMEN_SWITCH_GET_DOC("layer 3 length field");
constexpr const char* L4AutoChecksumEnable = FLUMEN_SWITCH_SET_DOC("layer 4 checksum");
constexpr const char* L4AutoChecksumGet = FLUMEN_SWITCH_GET_DOC("layer 4 checksum");
constexpr const char* L4AutoLengthEnable = FLUMEN_SWITCH_SET_DOC("layer 4 length field");
constexpr const char* L4AutoLengthGet = FLUMEN_SWITCH_GET_DOC("layer 4 length field");
// The Set and Is spellings reuse the same wording with FLUMEN_PRIVATE spliced into the literal, so
// they stay out of the generated docs while the Frame class still binds them.
constexpr const char* SetL3AutoChecksum = FLUMEN_SWITCH_SET_DOC("layer 3 checksum" FLUMEN_PRIVATE);
constexpr const char* IsL3AutoChecksumEnabled = FLUMEN_SWITCH_GET_DOC("layer 3 checksum" FLUMEN_PRIVATE);
constexpr const char* SetL3AutoLength = FLUMEN_SWITCH_SET_DOC("layer 3 length field" FLUMEN_PRIVATE);
constexpr const char* IsL3AutoLengthEnabled = FLUMEN_SWITCH_GET_DOC("layer 3 length field" FLUMEN_PRIVATE);
constexpr const char* SetL4AutoChecksum = FLUMEN_SWITCH_SET_DOC("layer 4 checksum" FLUMEN_PRIVATE);
constexpr const char* IsL4AutoChecksumEnabled = FLUMEN_SWITCH_GET_DOC("layer 4 checksum" FLUMEN_PRIVATE);
constexpr const char* SetL4AutoLength = FLUMEN_SWITCH_SET_DOC("layer 4 length field" FLUMEN_PRIVATE);
constexpr const char* IsL4AutoLengthEnabled = FLUMEN_SWITCH_GET_DOC("layer 4 length field" FLUMEN_PRIVATE);
// Same wording as the stream's ResultClear text, but with no version note.
constexpr const char* FrameResultClear = FLUMEN_ACTION_DOC(
    "Zeroes the frame's counters on the server and empties its snapshot and history until the next refresh.");
// Marked private like the Set/Is switches; the binding still exposes it as Frame_StreamGet.
constexpr const char* StreamGet = FLUMEN_GETTER_DOC("Returns the stream of the frame." FLUMEN_PRIVATE, "The stream",
                                                    "Stream");
#undef FLUMEN_SWITCH_SET_DOC
#undef FLUMEN_SWITCH_GET_DOC

// Snapshot
#define FLUMEN_NO_FRAMES "DomainError: when the server reported no such counter (no frames sent)"
// TimestampGet uses the plain getter form; the first and last timestamps and both frame sizes pass
// FLUMEN_NO_FRAMES as the raises text of FLUMEN_RAISING_GETTER_DOC instead.
constexpr const char* TimestampGet = FLUMEN_GETTER_DOC("Returns the time of the counters.",
                                                       "Nanoseconds since the epoch", "int");
constexpr const char* TimestampFirstGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the time at which the first frame was sent.", "Nanoseconds since the epoch", "int", FLUMEN_NO_FRAMES);
constexpr const char* TimestampLastGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the time at which the last frame was sent.", "Nanoseconds since the epoch", "int", FLUMEN_NO_FRAMES);
// The packet and byte counts use the plain form with no DomainError clause.
constexpr const char* PacketCountGet = FLUMEN_GETTER_DOC("Returns the number of frames sent.", "The number of frames",
                                                         "int");
constexpr const char* ByteCountGet = FLUMEN_GETTER_DOC("Returns the number of bytes sent.", "The number of bytes",
                                                       "int");
// The version note is concatenated into the description, ahead of the return text that follows it
// as the next argument.
constexpr const char* FramesizeMaximumGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the size of the largest frame sent." FLUMEN_ADDED("2.5.0"), "The size in bytes", "int",
    FLUMEN_NO_FRAMES);
constexpr const char* FramesizeMinimumGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the size of the smallest frame sent." FLUMEN_ADDED("2.5.0"), "The size in bytes", "int",
    FLUMEN_NO_FRAMES);
// The interval duration is in nanoseconds, like the stream's gap and wait settings.
constexpr const char* IntervalDurationGet = FLUMEN_GETTER_DOC(
    "Returns the duration of the result interval the counters belong to." FLUMEN_ADDED("2.3.0"), "Nanoseconds",
    "int");
// The note about 0 after ResultClear matches StreamResultClear, which empties the snapshot until
// the next refresh.
constexpr const char* RefreshTimestampGet = FLUMEN_GETTER_DOC(
    "Returns the server time of the last refresh; 0 after the stream's ResultClear.",
    "Nanoseconds since the epoch", "int");
#undef FLUMEN_NO_FRAMES

// Runtime status
constexpr const char* TransmitStatusGet = FLUMEN_GETTER_DOC(
    "Tells whether the stream is sending now.", "One of the StreamRuntimeStatus_transmit_status_ constants", "int");
// The return text names a constant prefix; the matching constants are put on the module at the end
// of the registration lambda.
constexpr const char* ErrorStatusGet = FLUMEN_GETTER_DOC(
    "Tells whether the stream's transmission ran into an error.",
    "One of the StreamRuntimeStatus_transmit_error_status_ constants", "int");
constexpr const char* ErrorSourceGet = FLUMEN_GETTER_DOC(
    "Tells where the stream's transmission error came from.",
    "One of the StreamRuntimeStatus_transmit_error_source_ constants", "int");
// Kept apart from the snapshot's RefreshTimestampGet text, which carries the ResultClear note; the
// two texts document members of different classes.
constexpr const char* StatusRefreshTimestampGet = FLUMEN_GETTER_DOC("Returns the server time of the last refresh.",
                                                                    "Nanoseconds since the epoch", "int");
// The conversion docs use the getter form, so the integer they take is not described; callers pass
// one of the constants with the named prefix.
constexpr const char* ConvertRuntimeTransmitStatus = FLUMEN_GETTER_DOC(
    "Returns the name of a transmit status (StreamRuntimeStatus_transmit_status_...).", "The name", "str");
constexpr const char* ConvertRuntimeTransmitErrorStatus = FLUMEN_GETTER_DOC(
    "Returns the name of a transmit error status (StreamRuntimeStatus_transmit_error_status_...).", "The name",
    "str");
constexpr const char* ConvertRuntimeTransmitErrorSource = FLUMEN_GETTER_DOC(
    "Returns the name of a transmit error source (StreamRuntimeStatus_transmit_error_source_...).", "The name",
    "str");

#undef FLUMEN_PRIVATE
#undef FLUMEN_ADDED

}  // namespace doc

using API::Frame;
using API::Stream;
using API::StreamResultSnapshot;
using API::StreamRuntimeStatus;
using Int64Argument = Texts<"", "int64">;

// Registers the stream, frame, snapshot and status classes, the three conversion functions, the
// status constants and the two lists on the module given to the lambda; TableOrder::Streams is the
// key this file is filed under.
const BindingFile streams(TableOrder::Streams, [](Module& module) {
    // Each Python method name is the class name, an underscore and the C++ member name; the three
    // setters add Int64Argument, and FrameGet adds its own Texts.
    module.cls<Stream, API::AbstractObject>("Stream")
        .method<"Stream_NumberOfFramesGet", &Stream::NumberOfFramesGet>(doc::NumberOfFramesGet)
        .method<"Stream_NumberOfFramesSet", &Stream::NumberOfFramesSet, Int64Argument>(doc::NumberOfFramesSet)
        .method<"Stream_InterFrameGapGet", &Stream::InterFrameGapGet>(doc::InterFrameGapGet)
        .method<"Stream_InterFrameGapSet", &Stream::InterFrameGapSet, Int64Argument>(doc::InterFrameGapSet)
        .method<"Stream_InitialTimeToWaitGet", &Stream::InitialTimeToWaitGet>(doc::InitialTimeToWaitGet)
        .method<"Stream_InitialTimeToWaitSet", &Stream::InitialTimeToWaitSet, Int64Argument>(
            doc::InitialTimeToWaitSet)
        .method<"Stream_Start", &Stream::Start>(doc::StreamStart)
        .method<"Stream_Stop", &Stream::Stop>(doc::StreamStop)
        .method<"Stream_ResultClear", &Stream::ResultClear>(doc::StreamResultClear)
        .method<"Stream_ResultGet", &Stream::ResultGet>(doc::StreamResultGet)
        .method<"Stream_FrameAdd", &Stream::FrameAdd>(doc::FrameAdd)
        .method<"Stream_FrameGet", &Stream::FrameGet, Texts<"API::Stream *">>(doc::FrameGet)
        .method<"Stream_FrameDestroy", &Stream::FrameDestroy>(doc::FrameDestroy)
        .method<"Stream_StatusGet", &Stream::StatusGet>(doc::StatusGet)
        .method<"Stream_ResultHistoryGet", &Stream::ResultHistoryGet>(doc::StreamResultHistoryGet);

    // The static_cast picks the StreamGet that is called on a non-const Frame and returns a
    // non-const Stream pointer, so the template receives a single member pointer even if StreamGet
    // is overloaded.
    module.cls<Frame, API::AbstractObject>("Frame")
        .method<"Frame_BytesSet", &Frame::BytesSet>(doc::BytesSet)
        .method<"Frame_BytesGet", &Frame::BytesGet>(doc::BytesGet)
        .method<"Frame_L3AutoChecksumEnable", &Frame::L3AutoChecksumEnable>(doc::L3AutoChecksumEnable)
        .method<"Frame_L3AutoChecksumGet", &Frame::L3AutoChecksumGet>(doc::L3AutoChecksumGet)
        .method<"Frame_SetL3AutoChecksum", &Frame::SetL3AutoChecksum>(doc::SetL3AutoChecksum)
        .method<"Frame_IsL3AutoChecksumEnabled", &Frame::IsL3AutoChecksumEnabled>(doc::IsL3AutoChecksumEnabled)
        .method<"Frame_L3AutoLengthEnable", &Frame::L3AutoLengthEnable>(doc::L3AutoLengthEnable)
        .method<"Frame_L3AutoLengthGet", &Frame::L3AutoLengthGet>(doc::L3AutoLengthGet)
        .method<"Frame_SetL3AutoLength", &Frame::SetL3AutoLength>(doc::SetL3AutoLength)
        .method<"Frame_IsL3AutoLengthEnabled", &Frame::IsL3AutoLengthEnabled>(doc::IsL3AutoLengthEnabled)
        .method<"Frame_L4AutoChecksumEnable", &Frame::L4AutoChecksumEnable>(doc::L4AutoChecksumEnable)
        .method<"Frame_L4AutoChecksumGet", &Frame::L4AutoChecksumGet>(doc::L4AutoChecksumGet)
        .method<"Frame_SetL4AutoChecksum", &Frame::SetL4AutoChecksum>(doc::SetL4AutoChecksum)
        .method<"Frame_IsL4AutoChecksumEnabled", &Frame::IsL4AutoChecksumEnabled>(doc::IsL4AutoChecksumEnabled)
        .method<"Frame_L4AutoLengthEnable", &Frame::L4AutoLengthEnable>(doc::L4AutoLengthEnable)
        .method<"Frame_L4AutoLengthGet", &Frame::L4AutoLengthGet>(doc::L4AutoLengthGet)
        .method<"Frame_SetL4AutoLength", &Frame::SetL4AutoLength>(doc::SetL4AutoLength)
        .method<"Frame_IsL4AutoLengthEnabled", &Frame::IsL4AutoLengthEnabled>(doc::IsL4AutoLengthEnabled)
        .method<"Frame_ResultClear", &Frame::ResultClear>(doc::FrameResultClear)
        .method<"Frame_ResultGet", &Frame::ResultGet>(doc::FrameResultGet)
        .method<"Frame_ResultHistoryGet", &Frame::ResultHistoryGet>(doc::FrameResultHistoryGet)
        .method<"Frame_StreamGet", static_cast<Stream* (Frame::*)()>(&Frame::StreamGet)>(doc::StreamGet);

    // Registered with API::AbstractRefreshableResult as its base, so whatever that base exposes in
    // Python is also reachable on the snapshot; this class adds only the counter getters.
    module.cls<StreamResultSnapshot, API::AbstractRefreshableResult>("StreamResultSnapshot")
        .method<"StreamResultSnapshot_TimestampGet", &StreamResultSnapshot::TimestampGet>(doc::TimestampGet)
        .method<"StreamResultSnapshot_TimestampFirstGet", &StreamResultSnapshot::TimestampFirstGet>(
            doc::TimestampFirstGet)
        .method<"StreamResultSnapshot_TimestampLastGet", &StreamResultSnapshot::TimestampLastGet>(
            doc::TimestampLastGet)
        .method<"StreamResultSnapshot_PacketCountGet", &StreamResultSnapshot::PacketCountGet>(doc::PacketCountGet)
        .method<"StreamResultSnapshot_ByteCountGet", &StreamResultSnapshot::ByteCountGet>(doc::ByteCountGet)
        .method<"StreamResultSnapshot_FramesizeMaximumGet", &StreamResultSnapshot::FramesizeMaximumGet>(
            doc::FramesizeMaximumGet)
        .method<"StreamResultSnapshot_FramesizeMinimumGet", &StreamResultSnapshot::FramesizeMinimumGet>(
            doc::FramesizeMinimumGet)
        .method<"StreamResultSnapshot_IntervalDurationGet", &StreamResultSnapshot::IntervalDurationGet>(
            doc::IntervalDurationGet)
        .method<"StreamResultSnapshot_RefreshTimestampGet", &StreamResultSnapshot::RefreshTimestampGet>(
            doc::RefreshTimestampGet);

    // The status also derives from AbstractRefreshableResult; its StatusGet is bound with the
    // TransmitStatusGet text, because doc::StatusGet already holds the Stream method's text.
    module.cls<StreamRuntimeStatus, API::AbstractRefreshableResult>("StreamRuntimeStatus")
        .method<"StreamRuntimeStatus_StatusGet", &StreamRuntimeStatus::StatusGet>(doc::TransmitStatusGet)
        .method<"StreamRuntimeStatus_ErrorStatusGet", &StreamRuntimeStatus::ErrorStatusGet>(doc::ErrorStatusGet)
        .method<"StreamRuntimeStatus_ErrorSourceGet", &StreamRuntimeStatus::ErrorSourceGet>(doc::ErrorSourceGet)
        .method<"StreamRuntimeStatus_RefreshTimestampGet", &StreamRuntimeStatus::RefreshTimestampGet>(
            doc::StatusRefreshTimestampGet);
    // Free API functions are bound with function rather than method, so Python calls them on the
    // module without an object.
    module.function<"ConvertRuntimeTransmitStatus", &API::ConvertRuntimeTransmitStatus>(
        doc::ConvertRuntimeTransmitStatus);
    module.function<"ConvertRuntimeTransmitErrorStatus", &API::ConvertRuntimeTransmitErrorStatus>(
        doc::ConvertRuntimeTransmitErrorStatus);
    module.function<"ConvertRuntimeTransmitErrorSource", &API::ConvertRuntimeTransmitErrorSource>(
        doc::ConvertRuntimeTransmitErrorSource);
    // Generic lambda that turns a member of any of the three enums into long long, giving constant
    // a plain integer value.
    auto Value = [](auto member) { return static_cast<long long>(member); };
    using Status = StreamRuntimeStatus::transmit_status;
    using ErrorStatus = StreamRuntimeStatus::transmit_error_status;
    using ErrorSource = StreamRuntimeStatus::transmit_error_source;
    // Each constant name is the class, the enum name and the member; UNKNOWN and NONE appear in
    // both error enums, and the enum part of the prefix keeps their Python names distinct.
    module.constant("StreamRuntimeStatus_transmit_status_UNKNOWN", Value(Status::UNKNOWN))
        .constant("StreamRuntimeStatus_transmit_status_INACTIVE", Value(Status::INACTIVE))
        .constant("StreamRuntimeStatus_transmit_status_ACTIVE", Value(Status::ACTIVE))
        .constant("StreamRuntimeStatus_transmit_error_status_UNKNOWN", Value(ErrorStatus::UNKNOWN))
        .constant("StreamRuntimeStatus_transmit_error_status_NONE", Value(ErrorStatus::NONE))
        .constant("StreamRuntimeStatus_transmit_error_status_OUT_OF_RESOURCES", Value(ErrorStatus::OUT_OF_RESOURCES))
        .constant("StreamRuntimeStatus_transmit_error_source_UNKNOWN", Value(ErrorSource::UNKNOWN))
        .constant("StreamRuntimeStatus_transmit_error_source_NONE", Value(ErrorSource::NONE))
        .constant("StreamRuntimeStatus_transmit_error_source_INTERFACE_HARDWARE", Value(ErrorSource::INTERFACE_HARDWARE))
        .constant("StreamRuntimeStatus_transmit_error_source_SCHEDULING_CONFLICT", Value(ErrorSource::SCHEDULING_CONFLICT))
        .constant("StreamRuntimeStatus_transmit_error_source_TXUSER", Value(ErrorSource::TXUSER));

    // StreamList gets the deprecation text on its Size entry; FrameList uses the defaults.
    objectList<"StreamList", Stream, Empty, Doc<Size, docs::sizeDeprecated>>(module);
    // This is the list type that Stream_FrameGet returns.
    objectList<"FrameList", Frame>(module);
});

}  // namespace
