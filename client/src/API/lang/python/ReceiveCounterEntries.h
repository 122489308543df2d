// The counter getters of everything that reports what a receiver counted (the
// results of triggers and of out-of-sequence analysers), the same for every
// such class: written once here, named <Class>_<Getter>. Without
// `WithPacketCount` the class declares its PacketCountGet itself (it is
// overloaded on the size distribution's snapshot).
//
//   receiveCounterEntries<"TriggerBasicResultData">(module.cls<API::TriggerBasicResultData, API::AbstractObject>(...));
#pragma once

#include "ResultHistoryEntries.h"
#include "runtime/Binding.h"

namespace PythonBinding {

// A macro, undefined again at the end of this header, so the shared raises text is pasted into the
// docs below without leaking into files that include this one.
#define FLUMEN_NO_FRAMES "DomainError: when the server reported no such counter (no frames counted)"

namespace Detail {
// inline constexpr at namespace scope in a header, so every translation unit sees one entity. The
// binding reads the instantiation's .value as the docstring.
inline constexpr auto& kReceivedPacketCountGet =
    kGetterDoc<"Returns the number of frames counted.", "The number of frames", "int">;
// Used by sequenceCounterEntries for its IntervalDurationGet. The version text is fixed, unlike
// the frame-size getters'.
inline constexpr auto& kReceivedIntervalDurationGet = kGetterDoc<
    "Returns the duration of the result interval the counters belong to.\n\n.. versionadded:: 2.3.0", "Nanoseconds",
    "int">;
}  // namespace Detail

// `FramesizeAddedIn`: the version that added the two frame-size getters to the class.
template <FixedString Class, bool WithPacketCount = true, FixedString FramesizeAddedIn = "2.5.0", class T>
ClassBuilder<T> receiveCounterEntries(ClassBuilder<T> cls) {
    using Detail::Join;
    using Detail::kGetterDoc;
    using Detail::kRaisingGetterDoc;
    // Static references inside the template give one set per instantiation. T is deduced from the
    // ClassBuilder argument, so callers name only Class and, when needed, the two optional
    // parameters.
    static constexpr auto& kTimestampGet =
        kGetterDoc<"Returns the time of the counters.", "Nanoseconds since the epoch", "int">;
    // The first and last timestamps raise DomainError through FLUMEN_NO_FRAMES, while TimestampGet
    // above is a plain getter without that field.
    static constexpr auto& kTimestampFirstGet =
        kRaisingGetterDoc<"Returns the time at which the first counted frame arrived.", "Nanoseconds since the epoch",
                          "int", FLUMEN_NO_FRAMES>;
    static constexpr auto& kTimestampLastGet =
        kRaisingGetterDoc<"Returns the time at which the last counted frame arrived.", "Nanoseconds since the epoch",
                          "int", FLUMEN_NO_FRAMES>;
    // Bytes counted, a plain getter. Unlike the frame-size getters it has no DomainError field.
    static constexpr auto& kByteCountGet = kGetterDoc<"Returns the number of bytes counted.", "The number of bytes", "int">;
    // Join concatenates at compile time. With the default FramesizeAddedIn the text ends in "..
    // versionadded:: 2.5.0", and a class passing "2.9.0" gets that version instead.
    static constexpr auto& kFramesizeMaximumGet =
        kRaisingGetterDoc<Join<"Returns the size of the largest frame counted.\n\n.. versionadded:: ",
                               FramesizeAddedIn>(),
                          "The size in bytes", "int", FLUMEN_NO_FRAMES>;
    // Same construction as the maximum, so both frame-size getters always name the same version.
    static constexpr auto& kFramesizeMinimumGet =
        kRaisingGetterDoc<Join<"Returns the size of the smallest frame counted.\n\n.. versionadded:: ",
                               FramesizeAddedIn>(),
                          "The size in bytes", "int", FLUMEN_NO_FRAMES>;

    // The chain is split here because an if constexpr cannot sit inside one expression. auto&
    // binds only to an lvalue, so method returns the builder by reference and the later calls
    // extend the same builder.
    auto& withTimes = cls.template method<Join<Class, "_TimestampGet">(), &T::TimestampGet>(kTimestampGet.value)
                         .template method<Join<Class, "_TimestampFirstGet">(), &T::TimestampFirstGet>(
                             kTimestampFirstGet.value)
                         .template method<Join<Class, "_TimestampLastGet">(), &T::TimestampLastGet>(
                             kTimestampLastGet.value);
    // When WithPacketCount is false, this branch is a discarded statement and is never
    // instantiated. So &T::PacketCountGet, which would be ambiguous on an overloaded member, is
    // never formed.
    if constexpr (WithPacketCount)
        withTimes.template method<Join<Class, "_PacketCountGet">(), &T::PacketCountGet>(
            Detail::kReceivedPacketCountGet.value);
    // The byte count and frame-size getters come after the optional packet count. For Class
    // "TriggerBasicResultData" this yields names such as TriggerBasicResultData_ByteCountGet.
    return withTimes.template method<Join<Class, "_ByteCountGet">(), &T::ByteCountGet>(kByteCountGet.value)
        .template method<Join<Class, "_FramesizeMaximumGet">(), &T::FramesizeMaximumGet>(kFramesizeMaximumGet.value)
        .template method<Join<Class, "_FramesizeMinimumGet">(), &T::FramesizeMinimumGet>(kFramesizeMinimumGet.value);
}

// The getters of the out-of-sequence counters (the snapshot's and the samples').
template <FixedString Class, class T>
ClassBuilder<T> sequenceCounterEntries(ClassBuilder<T> cls) {
    using Detail::Join;
    using Detail::kRaisingGetterDoc;
// Defined inside the function body, but macros ignore scope, so it is undefined right after the
// five docs that use it.
#define FLUMEN_NO_COUNTER "DomainError: when the server reported no such counter"
    static constexpr auto& kOutOfSequenceGet =
        kRaisingGetterDoc<"Returns the number of frames that arrived out of sequence.", "The number of frames", "int",
                          FLUMEN_NO_COUNTER>;
    // For example, 100 frames counted with 3 invalid gives 97. If the server reports 2 frames and
    // 5 invalid, the value is -3.
    static constexpr auto& kValidGet = kRaisingGetterDoc<
        "Returns the number of frames counted minus those with an invalid sequence number (negative when the server "
        "reports more invalid frames than frames).",
        "The number of frames", "int", FLUMEN_NO_COUNTER>;
    static constexpr auto& kInvalidGet = kRaisingGetterDoc<"Returns the number of frames with an invalid sequence number.",
                                                           "The number of frames", "int", FLUMEN_NO_COUNTER>;
    // Missing and gap counts carry a versionadded directive that the other three sequence counters
    // lack.
    static constexpr auto& kMissingGet =
        kRaisingGetterDoc<"Returns the number of sequence numbers that never arrived.\n\n.. versionadded:: 2.21.0",
                          "The number of frames", "int", FLUMEN_NO_COUNTER>;
    static constexpr auto& kGapGet =
        kRaisingGetterDoc<"Returns the biggest gap seen in the sequence numbers.\n\n.. versionadded:: 2.21.0",
                          "The gap", "int", FLUMEN_NO_COUNTER>;
#undef FLUMEN_NO_COUNTER
    // Registered under Class plus the member name, for example X_PacketCountOutOfSequenceGet for
    // Class "X". The closing IntervalDurationGet reuses the Detail text shared at namespace scope.
    return cls.template method<Join<Class, "_PacketCountOutOfSequenceGet">(), &T::PacketCountOutOfSequenceGet>(
                  kOutOfSequenceGet.value)
        .template method<Join<Class, "_PacketCountValidGet">(), &T::PacketCountValidGet>(kValidGet.value)
        .template method<Join<Class, "_PacketCountInvalidGet">(), &T::PacketCountInvalidGet>(kInvalidGet.value)
        .template method<Join<Class, "_PacketCountMissingGet">(), &T::PacketCountMissingGet>(kMissingGet.value)
        .template method<Join<Class, "_BiggestSequenceNumberGapGet">(), &T::BiggestSequenceNumberGapGet>(
            kGapGet.value)
        .template method<Join<Class, "_IntervalDurationGet">(), &T::IntervalDurationGet>(
            Detail::kReceivedIntervalDurationGet.value);
}

#undef FLUMEN_NO_FRAMES

}  // namespace PythonBinding
