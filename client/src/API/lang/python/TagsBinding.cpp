// Frame tags: their formats and metrics and the receive tag of a tagged
// receiver, with the receiver bases (the transmit tag of a frame is with the
// frame's modifiers). Python receives them borrowed: a receiver owns its tag,
// a tag its format and metrics (dropped by FormatDestroy, MetricsDestroy and,
// on a receive tag, by every change).
#include "DocStrings.h"
#include "TableOrder.h"
#include "runtime/Binding.h"

#include "flumen/api/FrameTag.h"
#include "flumen/api/FrameTagFormat.h"
#include "flumen/api/FrameTagMetrics.h"
#include "flumen/api/FrameTagRx.h"
#include "flumen/api/Rx.h"
#include "flumen/api/TaggedRx.h"

namespace {

using namespace PythonBinding;

namespace doc {

// Appends a versionadded directive after a blank line by string literal concatenation, so the
// version must be a literal: FLUMEN_ADDED("1.8.18") adds "\n\n.. versionadded:: 1.8.18" to the
// description it follows. It is undefined again after the last text, so it reaches no other code.
#define FLUMEN_ADDED(version) "\n\n.. versionadded:: " version

// Each text in this namespace is handed to exactly one .method call below, except PositionGet and
// PositionSet, which the FrameTag and FrameTagRx entries both use.
constexpr const char* FormatTypeGet = FLUMEN_GETTER_DOC("Returns the type of tag the format is for.",
                                                        "One of the FrameTagType_ constants", "int");
// Going by the raises texts, this getter and SequenceNumberFormatGet split the formats between
// them: each raises TechnicalError on a format of the other kind.
constexpr const char* TimeStampFormatGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the time stamp format.", "One of the TimeStampFormat_ constants", "int",
    "TechnicalError: when the format is one of a sequence number");
constexpr const char* SequenceNumberFormatGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the sequence number format.", "One of the SequenceNumberFormat_ constants", "int",
    "TechnicalError: when the format is one of a time stamp");
constexpr const char* FormatStringGet = FLUMEN_GETTER_DOC(
    "Returns the format's name, such as 'TimeStamp-10Nanoseconds'.", "The name", "str");
constexpr const char* LengthGet = FLUMEN_GETTER_DOC("Returns how many bytes of the frame the tag takes.",
                                                    "Bytes", "int");
constexpr const char* AlignmentGet = FLUMEN_GETTER_DOC("Returns the alignment the tag needs in the frame.",
                                                       "Bytes", "int");
// Bound below through a cast to the non-const member pointer that returns FrameTag*, so the
// metrics lead back to an object of the FrameTag class declared in this same file.
constexpr const char* MetricsTagGet = FLUMEN_GETTER_DOC("Returns the tag the metrics belong to.", "The tag",
                                                        "FrameTag");

constexpr const char* TagTypeGet = FLUMEN_GETTER_DOC("Returns the type of the tag.",
                                                     "One of the FrameTagType_ constants", "int");
// Its wording on caching, and on the change that drops the object, matches TagMetricsGet; keep
// both in step with FormatDestroy and MetricsDestroy.
constexpr const char* TagFormatGet = FLUMEN_GETTER_DOC(
    "Returns the tag's format; the first call asks the server, later calls return the same object until "
    "FormatDestroy (or, on a receive tag, a change).",
    "The format", "FrameTagFormat");
constexpr const char* TagFormatStringGet = FLUMEN_GETTER_DOC("Returns the name of the tag's format.", "The name",
                                                             "str");
constexpr const char* TagMetricsGet = FLUMEN_GETTER_DOC(
    "Returns the tag's length and alignment; the first call asks the server, later calls return the same object "
    "until MetricsDestroy (or, on a receive tag, a change).",
    "The metrics", "FrameTagMetrics");
constexpr const char* PositionGet = FLUMEN_GETTER_DOC(
    "Returns the tag's position, asking the server each time.", "Bytes counted back from the end of the frame",
    "int");
constexpr const char* PositionSet = FLUMEN_PARAM_DOC("Sets the tag's position.", "position",
                                                      "Bytes counted back from the end of the frame", "int");
constexpr const char* FormatDestroy = FLUMEN_ACTION_DOC(
    "Drops the format object the tag kept; an earlier reference to it must not be used any more.");
constexpr const char* MetricsDestroy = FLUMEN_ACTION_DOC(
    "Drops the metrics object the tag kept; an earlier reference to it must not be used any more.");
// Per this text, the call sends nothing when the receiver already reads that format, so repeating
// it costs no server request; a format for the other type of tag raises ConfigError.
constexpr const char* RxFormatSet = FLUMEN_PARAM_DOC(
    "Makes the receiver read the tag in this format; sends nothing when it reads it so already.\n\n"
    ":raises ConfigError: when the format is for the other type of tag",
    "format", "A format, such as one of a transmit tag", "FrameTagFormat");
constexpr const char* RxFormatSetFromString = FLUMEN_PARAM_DOC(
    "Makes the receiver read the tag in the named format.\n\n"
    ":raises ConfigError: when the text names no format of the receiver's type of tag",
    "text", "A format name, such as 'SequenceNumber-0_CRC' (any letter case)", "str");
constexpr const char* RxFormatDefaultSet = FLUMEN_ACTION_DOC("Gives the receiver the server's default format.");
constexpr const char* RxMetricsSet = FLUMEN_PARAM_DOC("Makes the receiver read the tag with these metrics.",
                                                       "metrics", "Metrics, such as those of a transmit tag",
                                                       "FrameTagMetrics");
constexpr const char* RxMetricsDefaultSet = FLUMEN_ACTION_DOC("Gives the receiver the server's default metrics.");
constexpr const char* RxPositionDefaultSet = FLUMEN_ACTION_DOC(
    "Gives the receiver the server's default position.");

constexpr const char* FilterSet = FLUMEN_PARAM_DOC("Sets the filter that selects the frames the receiver reads.",
                                                    "filter", "The filter; empty for all frames", "str");
constexpr const char* FilterGet = FLUMEN_GETTER_DOC("Returns the receiver's filter.", "The filter", "str");
// The only text here with a version line, through FLUMEN_ADDED. The receive tag is the same object
// on every call, so a format or metrics object it keeps outlives a single call to this getter.
constexpr const char* FrameTagGet = FLUMEN_GETTER_DOC("Returns the tag the receiver reads." FLUMEN_ADDED("1.8.18"),
                                                      "The receive tag, the same object on every call",
                                                      "FrameTagRx");
// Resets all three settings at once, where RxFormatDefaultSet, RxMetricsDefaultSet and
// RxPositionDefaultSet each reset one.
constexpr const char* FrameTagDefaultSet = FLUMEN_ACTION_DOC(
    "Gives the receiver the server's default format, metrics and position of its tag.");

#undef FLUMEN_ADDED

}  // namespace doc

using API::FrameTag;
using API::FrameTagFormat;
using API::FrameTagMetrics;
using API::FrameTagRx;
using PositionText = Texts<"", "API::FrameTag::frame_position_type">;

// Registered at rank TableOrder::FrameTags (940), above Streams, StreamResults, FrameResults and
// Schedules, so every entry here follows theirs in the module's method table. The classes are
// declared in the order shown, each base before the class derived from it: FrameTag before
// FrameTagRx, Rx before TaggedRx.
const BindingFile frameTags(TableOrder::FrameTags, [](Module& module) {
    // Each entry's Python name is the flat string given first, in the form Class_Method; the
    // member pointer supplies the call and the doc text its docstring.
    module.cls<FrameTagFormat, API::AbstractObject>("FrameTagFormat")
        .method<"FrameTagFormat_TypeGet", &FrameTagFormat::TypeGet>(doc::FormatTypeGet)
        .method<"FrameTagFormat_TimeStampFormatGet", &FrameTagFormat::TimeStampFormatGet>(doc::TimeStampFormatGet)
        .method<"FrameTagFormat_SequenceNumberFormatGet", &FrameTagFormat::SequenceNumberFormatGet>(
            doc::SequenceNumberFormatGet)
        .method<"FrameTagFormat_FormatStringGet", &FrameTagFormat::FormatStringGet>(doc::FormatStringGet);

    // The static_cast below picks the FrameTagGet that takes a non-const object and returns
    // FrameTag*, which fixes the member function the entry calls.
    module.cls<FrameTagMetrics, API::AbstractObject>("FrameTagMetrics")
        .method<"FrameTagMetrics_LengthGet", &FrameTagMetrics::LengthGet>(doc::LengthGet)
        .method<"FrameTagMetrics_AlignmentGet", &FrameTagMetrics::AlignmentGet>(doc::AlignmentGet)
        .method<"FrameTagMetrics_FrameTagGet", static_cast<FrameTag* (FrameTagMetrics::*)()>(
                                                   &FrameTagMetrics::FrameTagGet)>(doc::MetricsTagGet);

    // Both PositionSet entries pass PositionText, the text pair defined above that names
    // API::FrameTag::frame_position_type, as their third template argument, so FrameTag and
    // FrameTagRx describe the position argument alike.
    module.cls<FrameTag, API::AbstractObject>("FrameTag")
        .method<"FrameTag_TypeGet", &FrameTag::TypeGet>(doc::TagTypeGet)
        .method<"FrameTag_FormatGet", &FrameTag::FormatGet>(doc::TagFormatGet)
        .method<"FrameTag_FormatStringGet", &FrameTag::FormatStringGet>(doc::TagFormatStringGet)
        .method<"FrameTag_MetricsGet", &FrameTag::MetricsGet>(doc::TagMetricsGet)
        .method<"FrameTag_PositionGet", &FrameTag::PositionGet>(doc::PositionGet)
        .method<"FrameTag_PositionSet", &FrameTag::PositionSet, PositionText>(doc::PositionSet)
        .method<"FrameTag_FormatDestroy", &FrameTag::FormatDestroy>(doc::FormatDestroy)
        .method<"FrameTag_MetricsDestroy", &FrameTag::MetricsDestroy>(doc::MetricsDestroy);

    // Binds PositionGet and PositionSet again under its own names, with the same texts as
    // FrameTag. The format, metrics and position setters are bound only here, on the receive tag.
    module.cls<FrameTagRx, FrameTag>("FrameTagRx")
        .method<"FrameTagRx_PositionGet", &FrameTagRx::PositionGet>(doc::PositionGet)
        .method<"FrameTagRx_PositionSet", &FrameTagRx::PositionSet, PositionText>(doc::PositionSet)
        .method<"FrameTagRx_FormatSet", &FrameTagRx::FormatSet>(doc::RxFormatSet)
        .method<"FrameTagRx_FormatSetFromString", &FrameTagRx::FormatSetFromString>(doc::RxFormatSetFromString)
        .method<"FrameTagRx_FormatDefaultSet", &FrameTagRx::FormatDefaultSet>(doc::RxFormatDefaultSet)
        .method<"FrameTagRx_MetricsSet", &FrameTagRx::MetricsSet>(doc::RxMetricsSet)
        .method<"FrameTagRx_MetricsDefaultSet", &FrameTagRx::MetricsDefaultSet>(doc::RxMetricsDefaultSet)
        .method<"FrameTagRx_PositionDefaultSet", &FrameTagRx::PositionDefaultSet>(doc::RxPositionDefaultSet);

    // Rx gets only its filter entries. TaggedRx follows it because it names Rx as its base.
    module.cls<API::Rx, API::AbstractObject>("Rx")
        .method<"Rx_FilterSet", &API::Rx::FilterSet>(doc::FilterSet)
        .method<"Rx_FilterGet", &API::Rx::FilterGet>(doc::FilterGet);

    module.cls<API::TaggedRx, API::Rx>("TaggedRx")
        .method<"TaggedRx_FrameTagGet", &API::TaggedRx::FrameTagGet>(doc::FrameTagGet)
        .method<"TaggedRx_FrameTagDefaultSet", &API::TaggedRx::FrameTagDefaultSet>(doc::FrameTagDefaultSet);
});

}  // namespace
