// The entries of a result history class, the same for every history: written
// once here, named <Class>_<Operation>, with doc strings that name the class
// of its samples.
//
//   historyEntries<"StreamResultHistory", "StreamResultData", "int64_t">(
//       module.cls<API::StreamResultHistory, API::AbstractRefreshableResult>("StreamResultHistory"));
//
// `intervalHistoryEntries` gives the entries of a history without cumulative
// samples or buffer length. `SettingText` is the type text of the two sampling
// setters' argument ("" for the default spelling), `TimeText` that of the
// lookups by time, `IndexText` that of the lookups by position, `AddedIn` the
// version that the lookups by time and the latest samples came with.
#pragma once

#include <cstddef>

#include "runtime/Binding.h"

namespace PythonBinding {

namespace Detail {

// The texts one after the other, as one template argument.
template <FixedString... Parts>
constexpr auto Join() {
    constexpr std::size_t length = ((sizeof(Parts.value) - 1) + ...);
    struct Buffer {
        char text[length + 1]{};
    } buffer;
    std::size_t at = 0;
    auto append = [&](const auto& part) {
        for (std::size_t i = 0; i + 1 < sizeof(part.value); ++i) buffer.text[at++] = part.value[i];
    };
    (append(Parts), ...);
    return FixedString<length + 1>(buffer.text);
}

// A joined text with static storage, as a doc string must have (see DocText).
template <FixedString Text>
inline constexpr auto kStaticText = Text;

// Doc strings with static storage: a getter, and a getter that raises.
template <FixedString Description, FixedString Returns, FixedString Type>
inline constexpr auto kGetterDoc = Join<"\n\n", Description, "\n\n:return: ", Returns, "\n:rtype: ", Type, "\n\n\n">();
template <FixedString Description, FixedString Returns, FixedString Type, FixedString Raises>
inline constexpr auto kRaisingGetterDoc = Join<"\n\n", Description, "\n\n:return: ", Returns, "\n:rtype: ", Type,
                                               "\n:raises ", Raises, "\n\n\n">();

}  // namespace Detail

// The entries of a history that keeps interval samples only and has no
// buffer length setting (a monitor's samples), in the same order: Clear, the
// sampling interval, the interval lookups and the refresh time stamp.
template <FixedString Class, FixedString Sample, FixedString SettingText = "", FixedString TimeText = "std::int64_t",
          FixedString IndexText = "", class H>
ClassBuilder<H> intervalHistoryEntries(ClassBuilder<H> cls);

template <FixedString Class, FixedString Sample, FixedString SettingText = "", FixedString TimeText = "std::int64_t",
          FixedString IndexText = "", bool Complete = true, FixedString AddedIn = "2.2", class H>
ClassBuilder<H> historyEntries(ClassBuilder<H> cls) {
    using SettingTexts = Texts<"", SettingText>;
    using TimeTexts = Texts<"", TimeText>;
    using IndexTexts = Texts<"", IndexText>;
    using Detail::Join;
    using Detail::kGetterDoc;
    using Detail::kRaisingGetterDoc;
    static constexpr const char* kClear =
        "\n\nRemoves the samples held here; samples obtained before can no longer be used.\n\n\n";
    static constexpr const char* kIntervalDurationSet =
        "\n\nSets the duration of one sample. It affects every user of the same object on the server and removes "
        "the samples held here.\n\n.. versionadded:: 2.3.0\n\n:param duration: Nanoseconds\n:type duration: "
        "int\n\n\n";
    static constexpr const char* kBufferLengthSet =
        "\n\nSets the number of samples the server keeps.\n\n.. versionadded:: 2.3.0\n\n:param length: The number "
        "of samples\n:type length: int\n\n\n";
    static constexpr auto& kIntervalDurationGet = kGetterDoc<"Returns the duration of one sample.", "Nanoseconds", "int">;
    static constexpr auto& kBufferLengthGet = kGetterDoc<
        "Returns the number of samples the server keeps before they are fetched. The last sample is the running "
        "one; when a sample is closed, the oldest is dropped.",
        "The number of samples", "int">;
    static constexpr auto& kCumulativeGet =
        kGetterDoc<"Returns the cumulative samples, oldest first.", "The samples", "tuple">;
    static constexpr auto& kIntervalGet = kGetterDoc<"Returns the interval samples, oldest first.", "The samples", "tuple">;
    static constexpr auto& kCumulativeGetByIndex =
        kRaisingGetterDoc<"Returns a cumulative sample by its position, 0 being the oldest.", "The sample", Sample,
                          "ConfigError: for a position past the end">;
    static constexpr auto& kIntervalGetByIndex =
        kRaisingGetterDoc<"Returns an interval sample by its position, 0 being the oldest.", "The sample", Sample,
                          "ConfigError: for a position past the end">;
    static constexpr auto& kCumulativeGetByTime = kRaisingGetterDoc<
        Join<"Returns the cumulative sample of exactly this time (nanoseconds since the epoch).\n\n.. versionadded:: ",
             AddedIn>(),
        "The sample", Sample, "ConfigError: when no sample has this time">;
    static constexpr auto& kIntervalGetByTime = kRaisingGetterDoc<
        Join<"Returns the interval sample of exactly this time (nanoseconds since the epoch).\n\n.. versionadded:: ",
             AddedIn>(),
        "The sample", Sample, "ConfigError: when no sample has this time">;
    static constexpr auto& kCumulativeLatestGet =
        kRaisingGetterDoc<Join<"Returns the newest cumulative sample.\n\n.. versionadded:: ", AddedIn>(), "The sample", Sample,
                          "ConfigError: when there is none">;
    static constexpr auto& kIntervalLatestGet = kRaisingGetterDoc<
        Join<"Returns the last closed interval sample: the last but one, since the last is still running (the only one "
        "when there is one).\n\n.. versionadded:: ",
        AddedIn>(),
        "The sample", Sample, "ConfigError: when there is none">;
    static constexpr auto& kCumulativeLengthGet =
        kGetterDoc<"Returns the number of cumulative samples.", "The number of samples", "int">;
    static constexpr auto& kIntervalLengthGet =
        kGetterDoc<"Returns the number of interval samples.", "The number of samples", "int">;
    static constexpr auto& kRefreshTimestampGet = kGetterDoc<
        "Returns the server time at which the current history was requested.", "Nanoseconds since the epoch", "int">;

    cls.template method<Join<Class, "_Clear">(), &H::Clear>(kClear)
        .template method<Join<Class, "_SamplingIntervalDurationGet">(), &H::SamplingIntervalDurationGet>(
            kIntervalDurationGet.value)
        .template method<Join<Class, "_SamplingIntervalDurationSet">(), &H::SamplingIntervalDurationSet,
                         SettingTexts>(kIntervalDurationSet);
    if constexpr (Complete)
        cls.template method<Join<Class, "_SamplingBufferLengthGet">(), &H::SamplingBufferLengthGet>(
               kBufferLengthGet.value)
            .template method<Join<Class, "_SamplingBufferLengthSet">(), &H::SamplingBufferLengthSet, SettingTexts>(
                kBufferLengthSet)
            .template method<Join<Class, "_CumulativeGet">(), &H::CumulativeGet, AsTuple>(kCumulativeGet.value);
    cls.template method<Join<Class, "_IntervalGet">(), &H::IntervalGet, AsTuple>(kIntervalGet.value);
    if constexpr (Complete)
        cls.template method<Join<Class, "_CumulativeGetByIndex">(), &H::CumulativeGetByIndex, IndexTexts>(
            kCumulativeGetByIndex.value);
    cls.template method<Join<Class, "_IntervalGetByIndex">(), &H::IntervalGetByIndex, IndexTexts>(
        kIntervalGetByIndex.value);
    if constexpr (Complete)
        cls.template method<Join<Class, "_CumulativeGetByTime">(), &H::CumulativeGetByTime, TimeTexts>(
            kCumulativeGetByTime.value);
    cls.template method<Join<Class, "_IntervalGetByTime">(), &H::IntervalGetByTime, TimeTexts>(
        kIntervalGetByTime.value);
    if constexpr (Complete)
        cls.template method<Join<Class, "_CumulativeLatestGet">(), &H::CumulativeLatestGet>(
            kCumulativeLatestGet.value);
    cls.template method<Join<Class, "_IntervalLatestGet">(), &H::IntervalLatestGet>(kIntervalLatestGet.value);
    if constexpr (Complete)
        cls.template method<Join<Class, "_CumulativeLengthGet">(), &H::CumulativeLengthGet>(
            kCumulativeLengthGet.value);
    return cls.template method<Join<Class, "_IntervalLengthGet">(), &H::IntervalLengthGet>(kIntervalLengthGet.value)
        .template method<Join<Class, "_RefreshTimestampGet">(), &H::RefreshTimestampGet>(kRefreshTimestampGet.value);
}

template <FixedString Class, FixedString Sample, FixedString SettingText, FixedString TimeText, FixedString IndexText,
          class H>
ClassBuilder<H> intervalHistoryEntries(ClassBuilder<H> cls) {
    return historyEntries<Class, Sample, SettingText, TimeText, IndexText, false>(cls);
}

}  // namespace PythonBinding
