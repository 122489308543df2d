// The counter getters of everything that reports what a sender transmitted
// (the results of streams and frames), the same for every such class:
// written once here, named <Class>_<Getter>.
//
//   transmitCounterEntries<"FrameResultData">(module.cls<API::FrameResultData, API::AbstractObject>("FrameResultData"));
#pragma once

#include "ResultHistoryEntries.h"
#include "runtime/Binding.h"

namespace PythonBinding {

// `FramesizeAddedIn`: the version that added the two frame-size getters to the class.
template <FixedString Class, FixedString FramesizeAddedIn = "2.5.0", class T>
ClassBuilder<T> transmitCounterEntries(ClassBuilder<T> cls) {
    using Detail::Join;
    using Detail::kGetterDoc;
    using Detail::kRaisingGetterDoc;
// The raises text shared by the four getters that describe a sent frame. It is undefined before
// the return, so it reaches no file that includes this header.
#define FLUMEN_NO_FRAMES "DomainError: when the server reported no such counter (no frames sent)"
    // Each text is a reference to an instance of a Detail doc variable template, built from its
    // arguments at compile time; .value below hands its characters to the entry.
    static constexpr auto& kTimestampGet =
        kGetterDoc<"Returns the time of the counters.", "Nanoseconds since the epoch", "int">;
    // Per their texts, TimestampFirstGet and TimestampLastGet raise DomainError when no frame was
    // sent, while TimestampGet, the time of the counters themselves, raises nothing.
    static constexpr auto& kTimestampFirstGet = kRaisingGetterDoc<"Returns the time at which the first frame was sent.",
                                                                  "Nanoseconds since the epoch", "int", FLUMEN_NO_FRAMES>;
    static constexpr auto& kTimestampLastGet = kRaisingGetterDoc<"Returns the time at which the last frame was sent.",
                                                                 "Nanoseconds since the epoch", "int", FLUMEN_NO_FRAMES>;
    static constexpr auto& kPacketCountGet = kGetterDoc<"Returns the number of frames sent.", "The number of frames", "int">;
    static constexpr auto& kByteCountGet = kGetterDoc<"Returns the number of bytes sent.", "The number of bytes", "int">;
    // Join concatenates at compile time, so with the default FramesizeAddedIn this text ends in
    // "2.5.0". Passing another version changes only the two frame-size texts.
    static constexpr auto& kFramesizeMaximumGet =
        kRaisingGetterDoc<Join<"Returns the size of the largest frame sent.\n\n.. versionadded:: ",
                               FramesizeAddedIn>(),
                          "The size in bytes", "int", FLUMEN_NO_FRAMES>;
    static constexpr auto& kFramesizeMinimumGet =
        kRaisingGetterDoc<Join<"Returns the size of the smallest frame sent.\n\n.. versionadded:: ",
                               FramesizeAddedIn>(),
                          "The size in bytes", "int", FLUMEN_NO_FRAMES>;
    // Its version is fixed in the literal, so FramesizeAddedIn does not affect it.
    static constexpr auto& kIntervalDurationGet = kGetterDoc<
        "Returns the duration of the result interval the counters belong to.\n\n.. versionadded:: 2.3.0",
        "Nanoseconds", "int">;
#undef FLUMEN_NO_FRAMES

    // The template keyword is needed because cls depends on T. Each name is Class joined with a
    // suffix: "FrameResultData" gives FrameResultData_TimestampGet. The builder is returned so the
    // caller can chain further entries.
    return cls.template method<Join<Class, "_TimestampGet">(), &T::TimestampGet>(kTimestampGet.value)
        .template method<Join<Class, "_TimestampFirstGet">(), &T::TimestampFirstGet>(kTimestampFirstGet.value)
        .template method<Join<Class, "_TimestampLastGet">(), &T::TimestampLastGet>(kTimestampLastGet.value)
        .template method<Join<Class, "_PacketCountGet">(), &T::PacketCountGet>(kPacketCountGet.value)
        .template method<Join<Class, "_ByteCountGet">(), &T::ByteCountGet>(kByteCountGet.value)
        .template method<Join<Class, "_FramesizeMaximumGet">(), &T::FramesizeMaximumGet>(kFramesizeMaximumGet.value)
        .template method<Join<Class, "_FramesizeMinimumGet">(), &T::FramesizeMinimumGet>(kFramesizeMinimumGet.value)
        .template method<Join<Class, "_IntervalDurationGet">(), &T::IntervalDurationGet>(kIntervalDurationGet.value);
}

}  // namespace PythonBinding
