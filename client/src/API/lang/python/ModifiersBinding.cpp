// The modifiers of frames and streams: a frame's transmit tags (and the entry
// that copies one into a receiver), field modifiers and
// size modifiers with the counts of the sizes sent, and a stream's size and
// timing modifiers, with the entries of Frame and Stream that reach them.
// Python receives them borrowed: a frame or stream owns its modifiers, and a
// modifier dies when its slot takes another one or is emptied.
#include "DocStrings.h"
#include "ApiBackReference.h"
#include "TableOrder.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "flumen/api/Frame.h"
#include "flumen/api/FrameFieldModifierIncremental.h"
#include "flumen/api/FrameFieldModifierRandom.h"
#include "flumen/api/FrameSizeModifierGrowing.h"
#include "flumen/api/FrameSizeModifierRandom.h"
#include "flumen/api/FrameSizeModifierResultSnapshot.h"
#include "flumen/api/FrameTagTx.h"
#include "flumen/api/TaggedRx.h"
#include "flumen/api/MultipleBurstModifier.h"
#include "flumen/api/NormalDistributionTimingModifier.h"
#include "flumen/api/Stream.h"
#include "flumen/api/StreamGrowingSizeModifier.h"
#include "flumen/api/StreamRandomSizeModifier.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

// Appends a Sphinx deprecated directive after a blank line. version must be a string literal so it
// joins the surrounding text at compile time. The macro is used on the stream size modifier
// entries and undefined at the end of this namespace.
#define FLUMEN_DEPRECATED(version) "\n\n.. deprecated:: " version
// Raise clause shared by every setter that changes sizes. The limits are 60 bytes and the port's
// largest frame, so MinimumSet(59) raises ConfigError. It opens with a blank line so that it
// starts its own field block after the summary.
#define FLUMEN_SIZES_RAISE \
    "\n\n:raises ConfigError: when a size is below 60 bytes or above the port's largest frame"
// Sentence appended to each entry that replaces a size or timing modifier; it opens with a space
// so it continues the summary. Example: replacing a growing modifier by a random one. If the
// server refused the first request, the growing one keeps its values. If it took a request that
// changed them, the growing one's getters raise ConfigError until one value is set again.
#define FLUMEN_REPLACEMENT_FAILS \
    " A failure keeps the old modifier; once the server took a request of the new one that changed what it held, " \
    "or may have (a request broken off), the old one's values are unknown (its getters raise ConfigError) until " \
    "one of them is set again."

// Transmit tags and the receivers that read them
constexpr const char* TagEnable = FLUMEN_PARAM_DOC("Switches the tag on or off in the frames sent.", "enable",
                                                    "On or off", "bool");
// A tag is off when FrameTagTimeGet or FrameTagSequenceGet first makes it. It appears in frames
// sent only after Enable(True).
constexpr const char* TagIsEnabled = FLUMEN_GETTER_DOC("Tells whether the tag is switched on; a new tag is off.",
                                                       "On or off", "bool");
// PositionGet asks the server on every call instead of returning a kept copy. That is how it can
// report the place chosen after PositionAutomaticSet.
constexpr const char* TagPositionGet = FLUMEN_GETTER_DOC(
    "Returns the tag's position, asking the server each time.", "Bytes counted back from the end of the frame",
    "int");
// The position counts bytes back from the end of the frame. The field modifiers' offsets count
// from the start.
constexpr const char* TagPositionSet = FLUMEN_PARAM_DOC("Sets the tag's position.", "position",
                                                         "Bytes counted back from the end of the frame", "int");
constexpr const char* TagPositionAutomaticSet = FLUMEN_ACTION_DOC(
    "Lets the server place the tag; PositionGet then tells where.");
// FrameTagSet copies format, metrics and position from a frame's transmit tag into the receiver,
// so the receiver looks where the sending frame puts the tag. A tag of the other type raises
// ConfigError.
constexpr const char* FrameTagSet = FLUMEN_PARAM_DOC(
    "Makes the receiver read the tag a frame sends: its format, metrics and position.\n\n"
    ":raises ConfigError: when the tag is of the other type\n\n.. versionadded:: 1.8.18",
    "tag", "A frame's transmit tag", "FrameTagTx");

// Frame
constexpr const char* FrameTagTimeGet = FLUMEN_GETTER_DOC(
    "Returns the frame's time stamp tag; the first call makes it, switched off.", "The tag", "FrameTagTx");
// Each frame has one time stamp tag and one sequence number tag, each made on the first call of
// its getter and returned again afterwards.
constexpr const char* FrameTagSequenceGet = FLUMEN_GETTER_DOC(
    "Returns the frame's sequence number tag; the first call makes it, switched off.", "The tag", "FrameTagTx");
// A frame holds at most one field modifier of either kind. Adding an incremental one while a
// random one exists also raises RuntimeError, so the existing one must be destroyed first. A
// server without field modifiers raises UnsupportedFeature instead.
constexpr const char* FieldIncrementalAdd = FLUMEN_GETTER_DOC(
    "Adds a field modifier that counts a field of the frame up or down.\n\n"
    ":raises RuntimeError: when the frame has a field modifier already\n"
    ":raises UnsupportedFeature: when the server has no field modifiers",
    "The modifier", "FrameFieldModifierIncremental");
// The same one-modifier rule applies as for the incremental entry. The random modifier has bounds
// but no initial value and no step.
constexpr const char* FieldRandomAdd = FLUMEN_GETTER_DOC(
    "Adds a field modifier that gives a field of the frame random values.\n\n"
    ":raises RuntimeError: when the frame has a field modifier already\n"
    ":raises UnsupportedFeature: when the server has no field modifiers",
    "The modifier", "FrameFieldModifierRandom");
// The getters return a list instead of an object or None. The list holds 0 or 1 entries, and its
// type is the one registered further down for that modifier class.
constexpr const char* FieldIncrementalGet = FLUMEN_GETTER_DOC(
    "Returns the frame's incremental field modifier, if it has one.", "A list of none or one",
    "FrameModifierFieldIncrementalList");
constexpr const char* FieldRandomGet = FLUMEN_GETTER_DOC("Returns the frame's random field modifier, if it has one.",
                                                         "A list of none or one", "FrameModifierFieldRandomList");
// One text serves both Destroy entries, because each removes the frame's field modifier whichever
// modifier object is passed.
constexpr const char* FieldDestroy = FLUMEN_PARAM_DOC(
    "Destroys the frame's field modifier, whichever modifier is given.", "modifier", "A field modifier",
    "FrameFieldModifier");
// ModifierSizeGet returns the base FrameSizeModifier, which binds only FrameGet and ResultGet. The
// kind-specific getters return the typed object needed to change sizes.
constexpr const char* SizeGet = FLUMEN_GETTER_DOC("Returns the frame's size modifier, or None.", "The modifier",
                                                  "FrameSizeModifier");
// Worked defaults: minimum 60, maximum 1514, step 1 and iteration 1 give sizes 60, 61, 62 and so
// on up to 1514, one frame each, which is 1455 distinct sizes.
constexpr const char* SizeGrowingSet = FLUMEN_GETTER_DOC(
    "Gives the frame a growing size modifier (60 to 1514 bytes, step 1, iteration 1), replacing its size "
    "modifier." FLUMEN_REPLACEMENT_FAILS FLUMEN_SIZES_RAISE,
    "The modifier", "FrameSizeModifierGrowing");
// The random modifier shares the growing modifier's default bounds of 60 and 1514 bytes but has no
// step and no iteration.
constexpr const char* SizeRandomSet = FLUMEN_GETTER_DOC(
    "Gives the frame a random size modifier (60 to 1514 bytes), replacing its size modifier."
    FLUMEN_REPLACEMENT_FAILS FLUMEN_SIZES_RAISE,
    "The modifier", "FrameSizeModifierRandom");
constexpr const char* SizeGrowingGet = FLUMEN_GETTER_DOC("Returns the frame's growing size modifier, or None.",
                                                         "The modifier", "FrameSizeModifierGrowing");
constexpr const char* SizeRandomGet = FLUMEN_GETTER_DOC("Returns the frame's random size modifier, or None.",
                                                        "The modifier", "FrameSizeModifierRandom");
// Dropping the modifier does not bring back an earlier size; the server goes on with the sizes
// last sent.
constexpr const char* SizeDestroy = FLUMEN_PARAM_DOC(
    "Drops the frame's size modifier, whichever modifier is given; the server keeps the sizes last sent.",
    "modifier", "A size modifier", "FrameSizeModifier");

// Field modifiers
constexpr const char* FieldFrameGet = FLUMEN_GETTER_DOC("Returns the frame of the modifier.", "The frame", "Frame");
// Offset and length locate the modified bytes. Offset 14 with length 2 covers the two bytes after
// the first 14 of the frame.
constexpr const char* OffsetGet = FLUMEN_GETTER_DOC("Returns where the field starts.",
                                                    "Bytes from the start of the frame", "int");
constexpr const char* OffsetSet = FLUMEN_PARAM_DOC("Sets where the field starts.", "offset",
                                                    "Bytes from the start of the frame", "int");
constexpr const char* LengthGet = FLUMEN_GETTER_DOC("Returns the length of the field.", "Bytes", "int");
constexpr const char* LengthSet = FLUMEN_PARAM_DOC("Sets the length of the field.", "length", "Bytes", "int");
constexpr const char* InitialValueGet = FLUMEN_GETTER_DOC("Returns the field's first value.", "The value", "int");
// The server may move the minimum and maximum when the initial value changes. Reading them back
// after a set shows what it holds, not what was sent.
constexpr const char* InitialValueSet = FLUMEN_PARAM_DOC(
    "Sets the field's first value; the server may move the minimum and maximum with it, and the getters then "
    "tell what it holds.",
    "value", "The value", "int");
// The bounds, like the initial value, may be adjusted by the server when any one of them is set;
// the getters report the adjusted values.
constexpr const char* FieldMinimumGet = FLUMEN_GETTER_DOC("Returns the field's smallest value.", "The value", "int");
constexpr const char* FieldMinimumSet = FLUMEN_PARAM_DOC(
    "Sets the field's smallest value; the server may move the other values with it, and the getters then tell "
    "what it holds.",
    "value", "The value", "int");
constexpr const char* FieldMaximumGet = FLUMEN_GETTER_DOC("Returns the field's largest value.", "The value", "int");
constexpr const char* FieldMaximumSet = FLUMEN_PARAM_DOC(
    "Sets the field's largest value; the server may move the other values with it, and the getters then tell "
    "what it holds.",
    "value", "The value", "int");
// Worked count: initial value 10 with step -2 gives 10, 8, 6 in successive frames, and step 3
// would give 10, 13, 16.
constexpr const char* FieldStepGet = FLUMEN_GETTER_DOC("Returns what is added to the field for each frame.",
                                                       "The step, negative to count down", "int");
constexpr const char* FieldStepSet = FLUMEN_PARAM_DOC("Sets what is added to the field for each frame.", "step",
                                                       "The step, negative to count down", "int");

// Frame size modifiers
constexpr const char* SizeFrameGet = FLUMEN_GETTER_DOC("Returns the frame of the modifier.", "The frame", "Frame");
// The snapshot is made and fetched on the first ResultGet, and the same object comes back on every
// later call. A kept reference and a fresh ResultGet therefore give one object.
constexpr const char* SizeResultGet = FLUMEN_GETTER_DOC(
    "Returns the counts of the sizes sent; the first call makes them and fetches them.",
    "The snapshot, the same object on every call", "FrameSizeModifierResultSnapshot");
constexpr const char* MinimumGet = FLUMEN_GETTER_DOC("Returns the smallest size.", "Bytes", "int");
constexpr const char* MinimumSet = FLUMEN_PARAM_DOC("Sets the smallest size." FLUMEN_SIZES_RAISE, "size", "Bytes",
                                                     "int");
constexpr const char* MaximumGet = FLUMEN_GETTER_DOC("Returns the largest size.", "Bytes", "int");
constexpr const char* MaximumSet = FLUMEN_PARAM_DOC("Sets the largest size." FLUMEN_SIZES_RAISE, "size", "Bytes",
                                                     "int");
// Step and iteration combine. Minimum 60, maximum 62, step 1 and iteration 2 send 60, 60, 61, 61,
// 62, 62.
constexpr const char* StepGet = FLUMEN_GETTER_DOC("Returns by how much the size grows.", "Bytes", "int");
constexpr const char* StepSet = FLUMEN_PARAM_DOC("Sets by how much the size grows." FLUMEN_SIZES_RAISE, "step",
                                                  "Bytes", "int");
constexpr const char* IterationGet = FLUMEN_GETTER_DOC("Returns how many frames go out at one size.",
                                                       "The number of frames", "int");
constexpr const char* IterationSet = FLUMEN_PARAM_DOC(
    "Sets how many frames go out at one size." FLUMEN_SIZES_RAISE, "iteration", "The number of frames", "int");
// StreamGet reaches past the frame to its stream. Among the frame size modifiers, only the random
// one binds it.
constexpr const char* RandomStreamGet = FLUMEN_GETTER_DOC("Returns the stream of the modifier's frame.",
                                                          "The stream", "Stream");

// Size counts
#define FLUMEN_NO_FRAMES "DomainError: when the server reported no such counter (no frames sent)"
// TimestampGet dates the counts themselves and has no raise clause. TimestampFirstGet and
// TimestampLastGet describe traffic and raise DomainError while no frame has been sent.
constexpr const char* TimestampGet = FLUMEN_GETTER_DOC("Returns the time of the counts.",
                                                       "Nanoseconds since the epoch", "int");
constexpr const char* TimestampFirstGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the time at which the first frame was sent.", "Nanoseconds since the epoch", "int", FLUMEN_NO_FRAMES);
constexpr const char* TimestampLastGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the time at which the last frame was sent.", "Nanoseconds since the epoch", "int", FLUMEN_NO_FRAMES);
constexpr const char* ByteCountGet = FLUMEN_GETTER_DOC("Returns the number of bytes sent.", "Bytes", "int");
// The smallest and largest sizes exist only once a frame has gone out; before that both raise
// DomainError instead of returning 0.
constexpr const char* FramesizeMaximumGet = FLUMEN_RAISING_GETTER_DOC("Returns the size of the largest frame sent.",
                                                                      "Bytes", "int", FLUMEN_NO_FRAMES);
constexpr const char* FramesizeMinimumGet = FLUMEN_RAISING_GETTER_DOC("Returns the size of the smallest frame sent.",
                                                                      "Bytes", "int", FLUMEN_NO_FRAMES);
// Bound below as two overloads. With no argument it gives the total, and with a size the count for
// that size. A size never sent gives 0, not DomainError: after frames of 60 and 61 bytes,
// PacketCountGet(62) returns 0.
constexpr const char* PacketCountGet = FLUMEN_GETTER_DOC(
    "Returns the number of frames sent; given a size, the number of frames of that size (0 for a size never "
    "sent).",
    "The number of frames", "int");
// Both compatibility getters return the constant 0 whatever was sent.
constexpr const char* BelowMinimumGet = FLUMEN_GETTER_DOC("Kept for compatibility: always 0.", "0", "int");
constexpr const char* AboveMaximumGet = FLUMEN_GETTER_DOC("Kept for compatibility: always 0.", "0", "int");
constexpr const char* IntervalDurationGet = FLUMEN_GETTER_DOC(
    "Returns the duration of the result interval the counts belong to.", "Nanoseconds", "int");
// Because RefreshTimestampGet falls back to 0 after the frame's ResultClear, 0 marks counts not
// refreshed since that clear.
constexpr const char* RefreshTimestampGet = FLUMEN_GETTER_DOC(
    "Returns the server time of the last refresh; 0 after the frame's ResultClear.", "Nanoseconds since the epoch",
    "int");
#undef FLUMEN_NO_FRAMES

// Stream
constexpr const char* GrowingSizeModifierAdd = FLUMEN_GETTER_DOC(
    "Gives every frame of the stream a growing size modifier (60 to 1514 bytes, step 1, iteration 1), replacing "
    "the stream's size modifier." FLUMEN_REPLACEMENT_FAILS FLUMEN_SIZES_RAISE FLUMEN_DEPRECATED("2.3.0"),
    "The modifier", "StreamGrowingSizeModifier");
// The stream-level modifier hands one setting to every frame of the stream; the frame-level
// setters above change one frame only.
constexpr const char* RandomSizeModifierAdd = FLUMEN_GETTER_DOC(
    "Gives every frame of the stream a random size modifier (60 to 1514 bytes), replacing the stream's size "
    "modifier." FLUMEN_REPLACEMENT_FAILS FLUMEN_SIZES_RAISE FLUMEN_DEPRECATED("2.3.0"),
    "The modifier", "StreamRandomSizeModifier");
// Default timing is bursts of 100 frames with 1 s from the end of one burst to the start of the
// next.
constexpr const char* MultipleBurstModifierAdd = FLUMEN_GETTER_DOC(
    "Sends the stream in bursts (100 frames, 1 s apart), replacing the stream's timing modifier."
    FLUMEN_REPLACEMENT_FAILS,
    "The modifier", "MultipleBurstModifier");
// A stream has one timing modifier slot, so adding a normal distribution modifier replaces a burst
// modifier, and the reverse.
constexpr const char* NormalDistributionTimingModifierAdd = FLUMEN_GETTER_DOC(
    "Spreads the stream's gaps in a normal distribution (variance 10000000), replacing the stream's timing "
    "modifier." FLUMEN_REPLACEMENT_FAILS,
    "The modifier", "NormalDistributionTimingModifier");
// The stream's getters return the base AbstractModifier, which has no methods bound. The typed
// object returned by the Add entry is the one to keep for changes.
constexpr const char* ModifierFrameGet = FLUMEN_GETTER_DOC(
    "Returns the stream's size modifier, or None. It comes as an AbstractModifier: keep the object that "
    "GrowingSizeModifierAdd or RandomSizeModifierAdd returned to change it." FLUMEN_DEPRECATED("2.3.0"),
    "The modifier", "AbstractModifier");
// Dropping the stream's size modifier leaves each frame's own size modifier in place.
constexpr const char* ModifierFrameDestroy = FLUMEN_ACTION_DOC(
    "Drops the stream's size modifier; the frames keep their size modifiers and the server the sizes last "
    "sent." FLUMEN_DEPRECATED("2.3.0"));
// ModifierTimingGet raises RuntimeError when the slot is empty, whereas ModifierFrameGet returns
// None.
constexpr const char* ModifierTimingGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the stream's timing modifier. It comes as an AbstractModifier: keep the object that "
    "MultipleBurstModifierAdd or NormalDistributionTimingModifierAdd returned to change it.",
    "The modifier", "AbstractModifier", "RuntimeError: when the stream has no timing modifier");
constexpr const char* ModifierTimingDestroy = FLUMEN_ACTION_DOC(
    "Drops the stream's timing modifier; the server keeps the timing last sent.");

// Stream modifiers
constexpr const char* StreamSizeSet = FLUMEN_PARAM_DOC(
    "Sets the value and gives it to every frame of the stream. A failure before any frame took it leaves the "
    "value unchanged; one after leaves it unknown (its getter raises ConfigError) until it is set again."
    FLUMEN_SIZES_RAISE
    "\n:raises ConfigError: when a step or iteration does not fit into 32 bits",
    "value", "Bytes or frames", "int");
// One getter text and one setter text serve all four values of the growing stream modifier and
// both of the random one, hence 'Bytes or frames'. Iteration counts frames; the other values are
// bytes.
constexpr const char* StreamSizeGet = FLUMEN_GETTER_DOC("Returns the value given to the stream's frames.",
                                                        "Bytes or frames", "int");
// ReCommitValues pushes the stream's current values onto one frame, such as a frame added after
// the last change that did not receive them.
constexpr const char* ReCommitValues = FLUMEN_PARAM_DOC(
    "Gives a frame the stream's values, such as one added after the last change.", "frame", "The frame", "Frame");
// The gap runs from the end of one burst to the start of the next, so it leaves out the time the
// burst itself takes.
constexpr const char* InterBurstGapGet = FLUMEN_GETTER_DOC("Returns the time from the end of one burst to the next.",
                                                           "Nanoseconds", "int");
constexpr const char* InterBurstGapSet = FLUMEN_PARAM_DOC("Sets the time from the end of one burst to the next.",
                                                           "gap", "Nanoseconds", "int");
constexpr const char* BurstSizeGet = FLUMEN_GETTER_DOC("Returns the number of frames in a burst.", "Frames", "int");
constexpr const char* BurstSizeSet = FLUMEN_PARAM_DOC("Sets the number of frames in a burst.", "size", "Frames",
                                                       "int");
constexpr const char* VarianceGet = FLUMEN_GETTER_DOC("Returns the variance of the gaps.", "The variance", "int");
constexpr const char* VarianceSet = FLUMEN_PARAM_DOC("Sets the variance of the gaps.", "variance", "The variance",
                                                      "int");

#undef FLUMEN_SIZES_RAISE
#undef FLUMEN_REPLACEMENT_FAILS
#undef FLUMEN_DEPRECATED

}  // namespace doc

using API::Frame;
using API::FrameFieldModifier;
using API::FrameFieldModifierIncremental;
using API::FrameFieldModifierRandom;
using API::FrameSizeModifier;
using API::FrameSizeModifierGrowing;
using API::FrameSizeModifierRandom;
using API::FrameSizeModifierResultSnapshot;
using API::Stream;
using Int32Text = Texts<"", "std::int32_t">;
using Int64Text = Texts<"", "std::int64_t">;
using SizeText = Texts<"", "int32_t">;
using StreamValueText = Texts<"", "int64_t">;
using SizeResult = FrameSizeModifierResultSnapshot;

// backReferenceOf makes one function per class, taking exactly T&, that forwards to
// apiBackReferenceOf. Its address is what backReference<> receives for the two stream size
// modifier classes.
template <class T>
BackReference& backReferenceOf(T& object) {
    return apiBackReferenceOf(object);
}

// modifiers has the same shape as layers: the key TableOrder::Modifiers and a lambda that receives
// the Module and declares everything below.
const BindingFile modifiers(TableOrder::Modifiers, [](Module& module) {
    using API::FrameTagTx;
    using PositionText = Texts<"", "API::FrameTag::frame_position_type">;
    // PositionText goes only with PositionSet, whose argument type is
    // API::FrameTag::frame_position_type. FrameTagTx is bound with API::FrameTag as its base.
    module.cls<FrameTagTx, API::FrameTag>("FrameTagTx")
        .method<"FrameTagTx_PositionGet", &FrameTagTx::PositionGet>(doc::TagPositionGet)
        .method<"FrameTagTx_PositionSet", &FrameTagTx::PositionSet, PositionText>(doc::TagPositionSet)
        .method<"FrameTagTx_Enable", &FrameTagTx::Enable>(doc::TagEnable)
        .method<"FrameTagTx_IsEnabled", &FrameTagTx::IsEnabled>(doc::TagIsEnabled)
        .method<"FrameTagTx_PositionAutomaticSet", &FrameTagTx::PositionAutomaticSet>(doc::TagPositionAutomaticSet);
    // more<TaggedRx>() attaches a method to a class not declared in this file: here, the entry
    // that copies a transmit tag into a receiver.
    module.more<API::TaggedRx>().method<"TaggedRx_FrameTagSet", &API::TaggedRx::FrameTagSet>(doc::FrameTagSet);

    // Frame gets its tag and modifier entries the same way. Both field Destroy entries share one
    // text, as do both size Destroy entries.
    module.more<Frame>()
        .method<"Frame_FrameTagTimeGet", &Frame::FrameTagTimeGet>(doc::FrameTagTimeGet)
        .method<"Frame_FrameTagSequenceGet", &Frame::FrameTagSequenceGet>(doc::FrameTagSequenceGet)
        .method<"Frame_ModifierFieldIncrementalAdd", &Frame::ModifierFieldIncrementalAdd>(doc::FieldIncrementalAdd)
        .method<"Frame_ModifierFieldIncrementalGet", &Frame::ModifierFieldIncrementalGet>(doc::FieldIncrementalGet)
        .method<"Frame_ModifierFieldIncrementalDestroy", &Frame::ModifierFieldIncrementalDestroy>(doc::FieldDestroy)
        .method<"Frame_ModifierFieldRandomAdd", &Frame::ModifierFieldRandomAdd>(doc::FieldRandomAdd)
        .method<"Frame_ModifierFieldRandomGet", &Frame::ModifierFieldRandomGet>(doc::FieldRandomGet)
        .method<"Frame_ModifierFieldRandomDestroy", &Frame::ModifierFieldRandomDestroy>(doc::FieldDestroy)
        .method<"Frame_ModifierSizeGet", &Frame::ModifierSizeGet>(doc::SizeGet)
        .method<"Frame_ModifierSizeGrowingSet", &Frame::ModifierSizeGrowingSet>(doc::SizeGrowingSet)
        .method<"Frame_ModifierSizeGrowingGet", &Frame::ModifierSizeGrowingGet>(doc::SizeGrowingGet)
        .method<"Frame_ModifierSizeRandomSet", &Frame::ModifierSizeRandomSet>(doc::SizeRandomSet)
        .method<"Frame_ModifierSizeRandomGet", &Frame::ModifierSizeRandomGet>(doc::SizeRandomGet)
        .method<"Frame_ModifierSizeGrowingDestroy", &Frame::ModifierSizeGrowingDestroy>(doc::SizeDestroy)
        .method<"Frame_ModifierSizeRandomDestroy", &Frame::ModifierSizeRandomDestroy>(doc::SizeDestroy);

    // Int32Text goes with the offset and length setters; Int64Text goes with the value setters of
    // the two subclasses.
    module.cls<FrameFieldModifier, API::AbstractObject>("FrameFieldModifier")
        .method<"FrameFieldModifier_FrameGet", &FrameFieldModifier::FrameGet>(doc::FieldFrameGet)
        .method<"FrameFieldModifier_OffsetGet", &FrameFieldModifier::OffsetGet>(doc::OffsetGet)
        .method<"FrameFieldModifier_OffsetSet", &FrameFieldModifier::OffsetSet, Int32Text>(doc::OffsetSet)
        .method<"FrameFieldModifier_LengthGet", &FrameFieldModifier::LengthGet>(doc::LengthGet)
        .method<"FrameFieldModifier_LengthSet", &FrameFieldModifier::LengthSet, Int32Text>(doc::LengthSet);
    // The subclasses bind OffsetGet, OffsetSet, LengthGet and LengthSet again under their own
    // prefixed names, beside the ones from FrameFieldModifier.
    module.cls<FrameFieldModifierIncremental, FrameFieldModifier>("FrameFieldModifierIncremental")
        .method<"FrameFieldModifierIncremental_OffsetGet", &FrameFieldModifierIncremental::OffsetGet>(doc::OffsetGet)
        .method<"FrameFieldModifierIncremental_OffsetSet", &FrameFieldModifierIncremental::OffsetSet, Int32Text>(
            doc::OffsetSet)
        .method<"FrameFieldModifierIncremental_LengthGet", &FrameFieldModifierIncremental::LengthGet>(doc::LengthGet)
        .method<"FrameFieldModifierIncremental_LengthSet", &FrameFieldModifierIncremental::LengthSet, Int32Text>(
            doc::LengthSet)
        .method<"FrameFieldModifierIncremental_InitialValueGet", &FrameFieldModifierIncremental::InitialValueGet>(
            doc::InitialValueGet)
        .method<"FrameFieldModifierIncremental_InitialValueSet", &FrameFieldModifierIncremental::InitialValueSet,
                Int64Text>(doc::InitialValueSet)
        .method<"FrameFieldModifierIncremental_MinimumGet", &FrameFieldModifierIncremental::MinimumGet>(
            doc::FieldMinimumGet)
        .method<"FrameFieldModifierIncremental_MinimumSet", &FrameFieldModifierIncremental::MinimumSet, Int64Text>(
            doc::FieldMinimumSet)
        .method<"FrameFieldModifierIncremental_MaximumGet", &FrameFieldModifierIncremental::MaximumGet>(
            doc::FieldMaximumGet)
        .method<"FrameFieldModifierIncremental_MaximumSet", &FrameFieldModifierIncremental::MaximumSet, Int64Text>(
            doc::FieldMaximumSet)
        .method<"FrameFieldModifierIncremental_StepGet", &FrameFieldModifierIncremental::StepGet>(doc::FieldStepGet)
        .method<"FrameFieldModifierIncremental_StepSet", &FrameFieldModifierIncremental::StepSet, Int64Text>(
            doc::FieldStepSet);
    // Unlike the incremental modifier, the random one binds minimum and maximum but no initial
    // value and no step.
    module.cls<FrameFieldModifierRandom, FrameFieldModifier>("FrameFieldModifierRandom")
        .method<"FrameFieldModifierRandom_OffsetGet", &FrameFieldModifierRandom::OffsetGet>(doc::OffsetGet)
        .method<"FrameFieldModifierRandom_OffsetSet", &FrameFieldModifierRandom::OffsetSet, Int32Text>(
            doc::OffsetSet)
        .method<"FrameFieldModifierRandom_LengthGet", &FrameFieldModifierRandom::LengthGet>(doc::LengthGet)
        .method<"FrameFieldModifierRandom_LengthSet", &FrameFieldModifierRandom::LengthSet, Int32Text>(
            doc::LengthSet)
        .method<"FrameFieldModifierRandom_MinimumGet", &FrameFieldModifierRandom::MinimumGet>(doc::FieldMinimumGet)
        .method<"FrameFieldModifierRandom_MinimumSet", &FrameFieldModifierRandom::MinimumSet, Int64Text>(
            doc::FieldMinimumSet)
        .method<"FrameFieldModifierRandom_MaximumGet", &FrameFieldModifierRandom::MaximumGet>(doc::FieldMaximumGet)
        .method<"FrameFieldModifierRandom_MaximumSet", &FrameFieldModifierRandom::MaximumSet, Int64Text>(
            doc::FieldMaximumSet);
    // These are the list types returned by ModifierFieldIncrementalGet and ModifierFieldRandomGet,
    // each holding none or one modifier.
    objectList<"FrameModifierFieldIncrementalList", FrameFieldModifierIncremental>(module);
    objectList<"FrameModifierFieldRandomList", FrameFieldModifierRandom>(module);

    // The static_cast names the non-const FrameGet that returns Frame*, so taking the member's
    // address selects one function.
    module.cls<FrameSizeModifier, API::AbstractObject>("FrameSizeModifier")
        .method<"FrameSizeModifier_FrameGet", static_cast<Frame* (FrameSizeModifier::*)()>(
                                                  &FrameSizeModifier::FrameGet)>(doc::SizeFrameGet)
        .method<"FrameSizeModifier_ResultGet", &FrameSizeModifier::ResultGet>(doc::SizeResultGet);
    // SizeText marks each of the growing modifier's four setters with the int32_t text.
    module.cls<FrameSizeModifierGrowing, FrameSizeModifier>("FrameSizeModifierGrowing")
        .method<"FrameSizeModifierGrowing_MinimumGet", &FrameSizeModifierGrowing::MinimumGet>(doc::MinimumGet)
        .method<"FrameSizeModifierGrowing_MinimumSet", &FrameSizeModifierGrowing::MinimumSet, SizeText>(
            doc::MinimumSet)
        .method<"FrameSizeModifierGrowing_MaximumGet", &FrameSizeModifierGrowing::MaximumGet>(doc::MaximumGet)
        .method<"FrameSizeModifierGrowing_MaximumSet", &FrameSizeModifierGrowing::MaximumSet, SizeText>(
            doc::MaximumSet)
        .method<"FrameSizeModifierGrowing_StepGet", &FrameSizeModifierGrowing::StepGet>(doc::StepGet)
        .method<"FrameSizeModifierGrowing_StepSet", &FrameSizeModifierGrowing::StepSet, SizeText>(doc::StepSet)
        .method<"FrameSizeModifierGrowing_IterationGet", &FrameSizeModifierGrowing::IterationGet>(doc::IterationGet)
        .method<"FrameSizeModifierGrowing_IterationSet", &FrameSizeModifierGrowing::IterationSet, SizeText>(
            doc::IterationSet);
    // The growing frame modifier reaches its frame only through the base FrameGet; this class adds
    // StreamGet.
    module.cls<FrameSizeModifierRandom, FrameSizeModifier>("FrameSizeModifierRandom")
        .method<"FrameSizeModifierRandom_MinimumGet", &FrameSizeModifierRandom::MinimumGet>(doc::MinimumGet)
        .method<"FrameSizeModifierRandom_MinimumSet", &FrameSizeModifierRandom::MinimumSet, SizeText>(
            doc::MinimumSet)
        .method<"FrameSizeModifierRandom_MaximumGet", &FrameSizeModifierRandom::MaximumGet>(doc::MaximumGet)
        .method<"FrameSizeModifierRandom_MaximumSet", &FrameSizeModifierRandom::MaximumSet, SizeText>(
            doc::MaximumSet)
        .method<"FrameSizeModifierRandom_StreamGet", &FrameSizeModifierRandom::StreamGet>(doc::RandomStreamGet);

    // PacketCountGet has two C++ overloads. Each Form selects one with a static_cast and gives its
    // signature as text, and the second Form also carries SizeText for its int32_t size.
    module.cls<SizeResult, API::AbstractRefreshableResult>("FrameSizeModifierResultSnapshot")
        .method<"FrameSizeModifierResultSnapshot_TimestampGet", &SizeResult::TimestampGet>(doc::TimestampGet)
        .method<"FrameSizeModifierResultSnapshot_TimestampFirstGet", &SizeResult::TimestampFirstGet>(
            doc::TimestampFirstGet)
        .method<"FrameSizeModifierResultSnapshot_TimestampLastGet", &SizeResult::TimestampLastGet>(
            doc::TimestampLastGet)
        .method<"FrameSizeModifierResultSnapshot_ByteCountGet", &SizeResult::ByteCountGet>(doc::ByteCountGet)
        .method<"FrameSizeModifierResultSnapshot_FramesizeMaximumGet", &SizeResult::FramesizeMaximumGet>(
            doc::FramesizeMaximumGet)
        .method<"FrameSizeModifierResultSnapshot_FramesizeMinimumGet", &SizeResult::FramesizeMinimumGet>(
            doc::FramesizeMinimumGet)
        .overloaded<"FrameSizeModifierResultSnapshot_PacketCountGet",
                    Form<static_cast<std::int64_t (SizeResult::*)() const>(&SizeResult::PacketCountGet),
                         "API::FrameSizeModifierResultSnapshot::PacketCountGet() const">,
                    Form<static_cast<std::int64_t (SizeResult::*)(std::int32_t) const>(&SizeResult::PacketCountGet),
                         "API::FrameSizeModifierResultSnapshot::PacketCountGet(int32_t) const", SizeText>>(
            doc::PacketCountGet)
        .method<"FrameSizeModifierResultSnapshot_PacketCountBelowMinimumGet", &SizeResult::PacketCountBelowMinimumGet>(
            doc::BelowMinimumGet)
        .method<"FrameSizeModifierResultSnapshot_PacketCountAboveMaximumGet", &SizeResult::PacketCountAboveMaximumGet>(
            doc::AboveMaximumGet)
        .method<"FrameSizeModifierResultSnapshot_IntervalDurationGet", &SizeResult::IntervalDurationGet>(
            doc::IntervalDurationGet)
        .method<"FrameSizeModifierResultSnapshot_RefreshTimestampGet", &SizeResult::RefreshTimestampGet>(
            doc::RefreshTimestampGet);

    // Stream gains the size modifier and timing modifier entries, each Add replacing whatever its
    // slot held.
    module.more<Stream>()
        .method<"Stream_RandomSizeModifierAdd", &Stream::RandomSizeModifierAdd>(doc::RandomSizeModifierAdd)
        .method<"Stream_GrowingSizeModifierAdd", &Stream::GrowingSizeModifierAdd>(doc::GrowingSizeModifierAdd)
        .method<"Stream_MultipleBurstModifierAdd", &Stream::MultipleBurstModifierAdd>(doc::MultipleBurstModifierAdd)
        .method<"Stream_NormalDistributionTimingModifierAdd", &Stream::NormalDistributionTimingModifierAdd>(
            doc::NormalDistributionTimingModifierAdd)
        .method<"Stream_ModifierFrameGet", &Stream::ModifierFrameGet>(doc::ModifierFrameGet)
        .method<"Stream_ModifierFrameDestroy", &Stream::ModifierFrameDestroy>(doc::ModifierFrameDestroy)
        .method<"Stream_ModifierTimingGet", &Stream::ModifierTimingGet>(doc::ModifierTimingGet)
        .method<"Stream_ModifierTimingDestroy", &Stream::ModifierTimingDestroy>(doc::ModifierTimingDestroy);

    // AbstractModifier has no methods bound. It is the type the stream's getters return and the
    // base of both timing modifiers.
    module.cls<API::AbstractModifier, API::AbstractObject>("AbstractModifier");
    // The burst size and gap setters take 64-bit values, marked by StreamValueText.
    module.cls<API::MultipleBurstModifier, API::AbstractModifier>("MultipleBurstModifier")
        .method<"MultipleBurstModifier_InterBurstGapGet", &API::MultipleBurstModifier::InterBurstGapGet>(
            doc::InterBurstGapGet)
        .method<"MultipleBurstModifier_InterBurstGapSet", &API::MultipleBurstModifier::InterBurstGapSet,
                StreamValueText>(doc::InterBurstGapSet)
        .method<"MultipleBurstModifier_BurstSizeGet", &API::MultipleBurstModifier::BurstSizeGet>(doc::BurstSizeGet)
        .method<"MultipleBurstModifier_BurstSizeSet", &API::MultipleBurstModifier::BurstSizeSet, StreamValueText>(
            doc::BurstSizeSet);
    // Like the burst values, the variance setter takes StreamValueText.
    module.cls<API::NormalDistributionTimingModifier, API::AbstractModifier>("NormalDistributionTimingModifier")
        .method<"NormalDistributionTimingModifier_VarianceSet", &API::NormalDistributionTimingModifier::VarianceSet,
                StreamValueText>(doc::VarianceSet)
        .method<"NormalDistributionTimingModifier_VarianceGet", &API::NormalDistributionTimingModifier::VarianceGet>(
            doc::VarianceGet);
    using Growing = API::StreamGrowingSizeModifier;
    // Without a base class here: they die with the native object all the same.
    module.cls<Growing>("StreamGrowingSizeModifier")
        .backReference<&backReferenceOf<Growing>>()
        .method<"StreamGrowingSizeModifier_MaximumGet", &Growing::MaximumGet>(doc::StreamSizeGet)
        .method<"StreamGrowingSizeModifier_MaximumSet", &Growing::MaximumSet, StreamValueText>(doc::StreamSizeSet)
        .method<"StreamGrowingSizeModifier_MinimumGet", &Growing::MinimumGet>(doc::StreamSizeGet)
        .method<"StreamGrowingSizeModifier_MinimumSet", &Growing::MinimumSet, StreamValueText>(doc::StreamSizeSet)
        .method<"StreamGrowingSizeModifier_StepGet", &Growing::StepGet>(doc::StreamSizeGet)
        .method<"StreamGrowingSizeModifier_StepSet", &Growing::StepSet, StreamValueText>(doc::StreamSizeSet)
        .method<"StreamGrowingSizeModifier_IterationGet", &Growing::IterationGet>(doc::StreamSizeGet)
        .method<"StreamGrowingSizeModifier_IterationSet", &Growing::IterationSet, StreamValueText>(
            doc::StreamSizeSet)
        .method<"StreamGrowingSizeModifier_ReCommitValues", &Growing::ReCommitValues>(doc::ReCommitValues);
    using Random = API::StreamRandomSizeModifier;
    // This class has the same shape as the growing stream modifier: no base class, with
    // backReferenceOf<Random> passed as its back reference.
    module.cls<Random>("StreamRandomSizeModifier")
        .backReference<&backReferenceOf<Random>>()
        .method<"StreamRandomSizeModifier_MinimumSet", &Random::MinimumSet, StreamValueText>(doc::StreamSizeSet)
        .method<"StreamRandomSizeModifier_MinimumGet", &Random::MinimumGet>(doc::StreamSizeGet)
        .method<"StreamRandomSizeModifier_MaximumSet", &Random::MaximumSet, StreamValueText>(doc::StreamSizeSet)
        .method<"StreamRandomSizeModifier_MaximumGet", &Random::MaximumGet>(doc::StreamSizeGet);
});

}  // namespace
