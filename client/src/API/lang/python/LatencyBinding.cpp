// Latency analysis: the basic and the distribution analysers of a port, their
// snapshots, histories and samples, and the lists of them. Python receives
// every one of these objects borrowed: a port owns its analysers, an analyser
// its results, a history its samples.
#include "DocStrings.h"
#include "ResultHistoryEntries.h"
#include "PortListEntries.h"
#include "TableOrder.h"
#include "containers/ObjectList.h"
#include "runtime/Binding.h"

#include "flumen/api/FlumenPort.h"
#include "flumen/api/FrameTagTx.h"
#include "flumen/api/LatencyBasic.h"
#include "flumen/api/LatencyBasicResultHistory.h"
#include "flumen/api/LatencyBasicResultSnapshot.h"
#include "flumen/api/LatencyDistribution.h"
#include "flumen/api/LatencyDistributionResultHistory.h"
#include "flumen/api/LatencyDistributionResultSnapshot.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

using API::LatencyBasic;
using API::LatencyBasicResultData;
using API::LatencyBasicResultHistory;
using API::LatencyBasicResultSnapshot;
using API::LatencyDistribution;
using API::LatencyDistributionResultData;
using API::LatencyDistributionResultHistory;
using API::LatencyDistributionResultSnapshot;

namespace doc {

#define FLUMEN_NO_FRAMES "DomainError: when the server reported no such counter (no frames received)"
// The two clear texts differ in what they say about results held on the client: the basic text
// says its result history is emptied, the distribution text says its results keep their figures
// until their next refresh. Keep each text matched to the ResultClear it documents at 205 and 221.
constexpr const char* BasicResultClear = FLUMEN_ACTION_DOC(
    "Resets the counters to zero on the server and empties the result history held here.");
constexpr const char* DistributionResultClear = FLUMEN_ACTION_DOC(
    "Resets the counters and the buckets to zero on the server. The results held here keep their figures until "
    "their next refresh.");
// The two result getters promise opposite things: the basic one returns the same snapshot object
// on every call, while the distribution one fetches a new snapshot each time, so two of them can
// be compared.
constexpr const char* BasicResultGet = FLUMEN_GETTER_DOC(
    "Returns the current cumulative counters; the same object on every call (refresh it for new figures).",
    "The snapshot", "LatencyBasicResultSnapshot");
constexpr const char* DistributionResultGet = FLUMEN_GETTER_DOC(
    "Returns the current cumulative counters and buckets, fetched now: a new snapshot on every call, so two can "
    "be compared.",
    "The snapshot", "LatencyDistributionResultSnapshot");
constexpr const char* BasicResultHistoryGet =
    FLUMEN_GETTER_DOC("Returns the counters over time.", "The history", "LatencyBasicResultHistory");
constexpr const char* DistributionResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns the counters and buckets over time.", "The history", "LatencyDistributionResultHistory");
// One filter text serves both analysers (bound at 208 and 223), unlike the filter setters, whose
// texts differ on whether the held results are emptied.
constexpr const char* FilterGet = FLUMEN_GETTER_DOC("Returns the installed BPF filter.", "The filter text", "str");
// The setter texts are plain literals rather than built by the doc macros, so they spell out their
// own :param and :type fields. Each starts with two newlines and ends with three, as every
// hand-written text in this block does.
constexpr const char* BasicFilterSet =
    "\n\nInstalls a BPF filter: only the frames it matches are analysed. The counters are reset and the results "
    "held here emptied.\n\n:param filter: A BPF expression; the empty text matches every frame\n:type filter: "
    "str\n\n\n";
constexpr const char* DistributionFilterSet =
    "\n\nInstalls a BPF filter: only the frames it matches are analysed. The results held here are not "
    "emptied; ResultClear resets the counters.\n\n:param "
    "filter: A BPF expression; the empty text matches every frame\n:type filter: str\n\n\n";
// By these texts, the default range of 0 to 1 s in 1000 buckets gives 1,000,000 ns per bucket. A
// range of 0 to 500 ns would need 0.5 ns buckets, but the 1 ns floor leaves 500 buckets of 1 ns
// instead.
constexpr const char* BucketCountGet = FLUMEN_GETTER_DOC(
    "Returns the number of buckets the range is divided into: a thousand by default, fewer when the range spans "
    "less than a thousand nanoseconds.",
    "The number of buckets", "int");
constexpr const char* BucketWidthGet = FLUMEN_GETTER_DOC(
    "Returns the width of one bucket; a bucket is never narrower than 1 ns.", "Nanoseconds", "int");
// The range is half-open: the minimum is inside it and the maximum is outside. The sample-level
// texts at 114 and 116 and the above-maximum count at 123 describe the same boundaries.
constexpr const char* RangeMinimumGet =
    FLUMEN_GETTER_DOC("Returns the lower bound of the range, which belongs to it.", "Nanoseconds", "int");
constexpr const char* RangeMaximumGet =
    FLUMEN_GETTER_DOC("Returns the upper bound of the range, which lies outside it.", "Nanoseconds", "int");
constexpr const char* RangeGet = FLUMEN_GETTER_DOC("Returns the range as (minimum, maximum).",
                                                   "first: the minimum, second: the maximum (nanoseconds)",
                                                   "Int64Pair");
// Hand-written like the filter setters. The minimum must be 0 or more and the maximum above it,
// and a range the server refuses is reported as ConfigError.
constexpr const char* RangeSet =
    "\n\nSets the range of latencies sorted into buckets, from minimum included to maximum excluded; by default "
    "0 to 1 s.\n\n.. versionchanged:: 1.8.24\n   Nanosecond resolution.\n\n:param minimum: Nanoseconds, 0 or "
    "more\n:type minimum: int\n:param maximum: Nanoseconds, more than the minimum\n:type maximum: int\n:raises "
    "ConfigError: when the server refuses the range (LAT001)\n\n\n";
// Only LatencyDistribution binds this (224); LatencyBasic has no frame-tag method here.
constexpr const char* FrameTagSet =
    "\n\nApplies the format, metrics and position of a transmit-side tag to the receive tag.\n\n.. versionadded:: "
    "1.8.18\n\n:param tag: The tag of a frame\n:type tag: FrameTagTx\n\n\n";

// From here on, the texts document the figures of a sample. latencyCounterEntries and
// distributionEntries share them between snapshots and history entries.
constexpr const char* TimestampGet =
    FLUMEN_GETTER_DOC("Returns the time of the sample.", "Nanoseconds since the epoch", "int");
// The first and last times, and the frame sizes below, carry the no-frames raises line from 38
// because the server may have no such counter when nothing was received.
constexpr const char* TimestampFirstGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the time at which the first frame of the sample was received.", "Nanoseconds since the epoch", "int",
    FLUMEN_NO_FRAMES);
constexpr const char* TimestampLastGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the time at which the last frame of the sample was received.", "Nanoseconds since the epoch", "int",
    FLUMEN_NO_FRAMES);
constexpr const char* PacketCountGet = FLUMEN_GETTER_DOC("Returns the number of frames received.", "The number", "int");
constexpr const char* ByteCountGet = FLUMEN_GETTER_DOC("Returns the number of bytes received.", "The number", "int");
// The text is built by pasting string literals. For example, ("largest", "") gives "Returns the
// size of the largest frame received." with the no-frames raises line. A non-empty note adds a
// version line after that sentence. The macro is undefined again at 104.
#define FLUMEN_FRAMESIZE_DOC(which, note)                                                             \
    FLUMEN_RAISING_GETTER_DOC("Returns the size of the " which " frame received." note, "Bytes", "int", \
                              FLUMEN_NO_FRAMES)
// Used by the distribution results and by LatencyBasicResultData, whose FramesizeNoted is left
// false at 235.
constexpr const char* FramesizeMaximumGet = FLUMEN_FRAMESIZE_DOC("largest", "");
constexpr const char* FramesizeMinimumGet = FLUMEN_FRAMESIZE_DOC("smallest", "");
// The basic snapshot's frame sizes, documented with the version that added them.
constexpr const char* BasicFramesizeMaximumGet = FLUMEN_FRAMESIZE_DOC("largest", "\n\n.. versionadded:: 2.6.4");
constexpr const char* BasicFramesizeMinimumGet = FLUMEN_FRAMESIZE_DOC("smallest", "\n\n.. versionadded:: 2.6.4");
#undef FLUMEN_FRAMESIZE_DOC
constexpr const char* PacketCountValidGet =
    FLUMEN_GETTER_DOC("Returns the number of frames received with a valid time stamp.", "The number", "int");
constexpr const char* PacketCountInvalidGet =
    FLUMEN_GETTER_DOC("Returns the number of frames received without a valid time stamp.", "The number", "int");
constexpr const char* LatencyMinimumGet = FLUMEN_GETTER_DOC("Returns the minimum latency.", "Nanoseconds", "int");
constexpr const char* LatencyMaximumGet = FLUMEN_GETTER_DOC("Returns the maximum latency.", "Nanoseconds", "int");
constexpr const char* LatencyAverageGet = FLUMEN_GETTER_DOC("Returns the average latency.", "Nanoseconds", "int");
constexpr const char* JitterGet =
    FLUMEN_GETTER_DOC("Returns the jitter: the standard deviation of the latency.", "Nanoseconds", "int");
constexpr const char* SampleRangeMinimumGet = FLUMEN_GETTER_DOC(
    "Returns the lower bound of the configured range, which belongs to it.", "Nanoseconds", "int");
constexpr const char* SampleRangeMaximumGet = FLUMEN_GETTER_DOC(
    "Returns the upper bound of the configured range, which lies outside it.", "Nanoseconds", "int");
constexpr const char* SampleBucketWidthGet = FLUMEN_GETTER_DOC("Returns the width of one bucket.", "Nanoseconds", "int");
constexpr const char* SampleBucketCountGet =
    FLUMEN_GETTER_DOC("Returns the number of buckets in the range.", "The number", "int");
// Below the minimum and at or above the maximum are the two counts outside the buckets. A latency
// equal to the maximum is counted above, since the maximum lies outside the range.
constexpr const char* PacketCountBelowMinimumGet = FLUMEN_GETTER_DOC(
    "Returns the number of frames whose latency lies below the range.", "The number", "int");
constexpr const char* PacketCountAboveMaximumGet = FLUMEN_GETTER_DOC(
    "Returns the number of frames whose latency lies at or above the range's maximum.", "The number", "int");
// The list comes back new on each call and is ordered from the lowest-latency bucket to the
// highest.
constexpr const char* PacketCountBucketsGet = FLUMEN_GETTER_DOC(
    "Returns the number of frames of each bucket, lowest latencies first.", "A new list", "Int64List");
// This version-noted text is bound for the basic snapshot (228) and the basic history entry (237).
// The distribution history entry uses the unversioned text at 130 (256).
constexpr const char* IntervalDurationGet = FLUMEN_GETTER_DOC(
    "Returns the duration of the sampling interval the counters belong to.\n\n.. versionadded:: 2.3.0",
    "Nanoseconds", "int");
constexpr const char* DistributionIntervalDurationGet = FLUMEN_GETTER_DOC(
    "Returns the duration of the sampling interval the counters belong to.", "Nanoseconds", "int");
// Both snapshots bind this text (230, 243), and no history entry does. It gives the refresh time,
// which differs from TimestampGet's sample time.
constexpr const char* RefreshTimestampGet = FLUMEN_GETTER_DOC(
    "Returns the server time of the last refresh of the counters (not the time of the sample).",
    "Nanoseconds since the epoch", "int");
#undef FLUMEN_NO_FRAMES

// The version line is pasted onto the end of the describing sentence of each Add and Get text
// below, then undefined at 157.
#define FLUMEN_SINCE_2_5 "\n\n.. versionadded:: 2.5.0"
// Add takes no argument and returns the new analyser, so it uses the getter form. The three Remove
// texts use the parameter form and name the argument trigger.
constexpr const char* RxLatencyBasicAdd = FLUMEN_GETTER_DOC(
    "Creates a basic latency analyser on the port: minimum, average and maximum latency and jitter of the "
    "time-stamped frames received." FLUMEN_SINCE_2_5,
    "The analyser, owned by the port", "LatencyBasic");
constexpr const char* RxLatencyBasicGet = FLUMEN_GETTER_DOC(
    "Returns the basic latency analysers of the port, in the order added." FLUMEN_SINCE_2_5, "A new list",
    "LatencyBasicList");
constexpr const char* RxLatencyBasicRemove = FLUMEN_PARAM_DOC(
    "Removes a basic latency analyser from the port and destroys it.", "trigger", "The analyser", "LatencyBasic");
constexpr const char* RxLatencyDistributionAdd = FLUMEN_GETTER_DOC(
    "Creates a latency distribution analyser on the port: the latency of the time-stamped frames received, "
    "sorted into buckets over a range." FLUMEN_SINCE_2_5,
    "The analyser, owned by the port", "LatencyDistribution");
constexpr const char* RxLatencyDistributionGet =
    FLUMEN_GETTER_DOC("Returns the latency distribution analysers of the port, in the order added." FLUMEN_SINCE_2_5,
                      "A new list", "LatencyDistributionList");
constexpr const char* RxLatencyDistributionRemove = FLUMEN_PARAM_DOC(
    "Removes a latency distribution analyser from the port and destroys it.",
    "trigger", "The analyser", "LatencyDistribution");
#undef FLUMEN_SINCE_2_5

}  // namespace doc

// The getters every latency result has, named <Class>_<Getter>; `FramesizeNoted`:
// the frame-size getters' doc strings name the version that added them.
template <FixedString Class, bool FramesizeNoted = false, class T>
ClassBuilder<T> latencyCounterEntries(ClassBuilder<T> cls) {
    using Detail::Join;
    // Binds 13 getters of T under the names Class_TimestampGet and so on, each to the member of
    // the same name. T must declare all 13, or the instantiation fails to compile. The `.template`
    // keyword is needed because ClassBuilder<T> is a dependent type. FramesizeNoted only chooses
    // between the two pairs of frame-size texts; the bound members are the same either way.
    return cls.template method<Join<Class, "_TimestampGet">(), &T::TimestampGet>(doc::TimestampGet)
        .template method<Join<Class, "_TimestampFirstGet">(), &T::TimestampFirstGet>(doc::TimestampFirstGet)
        .template method<Join<Class, "_TimestampLastGet">(), &T::TimestampLastGet>(doc::TimestampLastGet)
        .template method<Join<Class, "_PacketCountGet">(), &T::PacketCountGet>(doc::PacketCountGet)
        .template method<Join<Class, "_ByteCountGet">(), &T::ByteCountGet>(doc::ByteCountGet)
        .template method<Join<Class, "_FramesizeMaximumGet">(), &T::FramesizeMaximumGet>(
            FramesizeNoted ? doc::BasicFramesizeMaximumGet : doc::FramesizeMaximumGet)
        .template method<Join<Class, "_FramesizeMinimumGet">(), &T::FramesizeMinimumGet>(
            FramesizeNoted ? doc::BasicFramesizeMinimumGet : doc::FramesizeMinimumGet)
        .template method<Join<Class, "_PacketCountValidGet">(), &T::PacketCountValidGet>(doc::PacketCountValidGet)
        .template method<Join<Class, "_PacketCountInvalidGet">(), &T::PacketCountInvalidGet>(
            doc::PacketCountInvalidGet)
        .template method<Join<Class, "_LatencyMinimumGet">(), &T::LatencyMinimumGet>(doc::LatencyMinimumGet)
        .template method<Join<Class, "_LatencyMaximumGet">(), &T::LatencyMaximumGet>(doc::LatencyMaximumGet)
        .template method<Join<Class, "_LatencyAverageGet">(), &T::LatencyAverageGet>(doc::LatencyAverageGet)
        .template method<Join<Class, "_JitterGet">(), &T::JitterGet>(doc::JitterGet);
}

// The figures of a distribution result on top.
template <FixedString Class, class T>
ClassBuilder<T> distributionEntries(ClassBuilder<T> cls) {
    using Detail::Join;
    // Starts from the 13 common getters with FramesizeNoted false, then adds the seven
    // distribution figures: the sample's range, bucket width and count, the two out-of-range
    // counts and the per-bucket counts.
    return latencyCounterEntries<Class>(cls)
        .template method<Join<Class, "_RangeMinimumGet">(), &T::RangeMinimumGet>(doc::SampleRangeMinimumGet)
        .template method<Join<Class, "_RangeMaximumGet">(), &T::RangeMaximumGet>(doc::SampleRangeMaximumGet)
        .template method<Join<Class, "_BucketWidthGet">(), &T::BucketWidthGet>(doc::SampleBucketWidthGet)
        .template method<Join<Class, "_BucketCountGet">(), &T::BucketCountGet>(doc::SampleBucketCountGet)
        .template method<Join<Class, "_PacketCountBelowMinimumGet">(), &T::PacketCountBelowMinimumGet>(
            doc::PacketCountBelowMinimumGet)
        .template method<Join<Class, "_PacketCountAboveMaximumGet">(), &T::PacketCountAboveMaximumGet>(
            doc::PacketCountAboveMaximumGet)
        .template method<Join<Class, "_PacketCountBucketsGet">(), &T::PacketCountBucketsGet>(
            doc::PacketCountBucketsGet);
}

// The binding is entered under TableOrder::Latency. Within the lambda, the shared base Latency,
// itself derived from TaggedRx, is registered ahead of the two analysers that name it as their
// base.
const BindingFile latency(TableOrder::Latency, [](Module& module) {
    module.cls<API::Latency, API::TaggedRx>("Latency");

    // The basic analyser binds five methods: result access, clearing and the filter. It has no
    // range, bucket or frame-tag methods.
    module.cls<LatencyBasic, API::Latency>("LatencyBasic")
        .method<"LatencyBasic_ResultClear", &LatencyBasic::ResultClear>(doc::BasicResultClear)
        .method<"LatencyBasic_ResultGet", &LatencyBasic::ResultGet>(doc::BasicResultGet)
        .method<"LatencyBasic_ResultHistoryGet", &LatencyBasic::ResultHistoryGet>(doc::BasicResultHistoryGet)
        .method<"LatencyBasic_FilterGet", &LatencyBasic::FilterGet>(doc::FilterGet)
        .method<"LatencyBasic_FilterSet", &LatencyBasic::FilterSet>(doc::BasicFilterSet);

    // The distribution analyser binds 12 methods. Beyond the five the basic one has, it adds the
    // bucket and range getters, RangeSet, RangeGet and FrameTagSet.
    module.cls<LatencyDistribution, API::Latency>("LatencyDistribution")
        .method<"LatencyDistribution_ResultGet", &LatencyDistribution::ResultGet>(doc::DistributionResultGet)
        .method<"LatencyDistribution_ResultHistoryGet", &LatencyDistribution::ResultHistoryGet>(
            doc::DistributionResultHistoryGet)
        .method<"LatencyDistribution_BucketCountGet", &LatencyDistribution::BucketCountGet>(doc::BucketCountGet)
        .method<"LatencyDistribution_BucketWidthGet", &LatencyDistribution::BucketWidthGet>(doc::BucketWidthGet)
        .method<"LatencyDistribution_RangeMinimumGet", &LatencyDistribution::RangeMinimumGet>(doc::RangeMinimumGet)
        .method<"LatencyDistribution_RangeMaximumGet", &LatencyDistribution::RangeMaximumGet>(doc::RangeMaximumGet)
        .method<"LatencyDistribution_RangeSet", &LatencyDistribution::RangeSet>(doc::RangeSet)
        .method<"LatencyDistribution_RangeGet", &LatencyDistribution::RangeGet>(doc::RangeGet)
        .method<"LatencyDistribution_ResultClear", &LatencyDistribution::ResultClear>(doc::DistributionResultClear)
        .method<"LatencyDistribution_FilterSet", &LatencyDistribution::FilterSet>(doc::DistributionFilterSet)
        .method<"LatencyDistribution_FilterGet", &LatencyDistribution::FilterGet>(doc::FilterGet)
        .method<"LatencyDistribution_FrameTagSet", &LatencyDistribution::FrameTagSet>(doc::FrameTagSet);

    // Passing true gives the basic snapshot the version-noted frame-size texts. Beyond the common
    // getters, it adds the interval duration and the refresh time, and it derives from
    // AbstractRefreshableResult.
    latencyCounterEntries<"LatencyBasicResultSnapshot", true>(
        module.cls<LatencyBasicResultSnapshot, API::AbstractRefreshableResult>("LatencyBasicResultSnapshot"))
        .method<"LatencyBasicResultSnapshot_IntervalDurationGet", &LatencyBasicResultSnapshot::IntervalDurationGet>(
            doc::IntervalDurationGet)
        .method<"LatencyBasicResultSnapshot_RefreshTimestampGet", &LatencyBasicResultSnapshot::RefreshTimestampGet>(
            doc::RefreshTimestampGet);
    // The history methods come from historyEntries. It receives the history's Python name, its
    // entry's name and the type names it expects. The entry class, LatencyBasicResultData, is
    // bound just below.
    historyEntries<"LatencyBasicResultHistory", "LatencyBasicResultData", "int64_t", "std::int64_t", "std::size_t",
                   true, "2.2.0">(
        module.cls<LatencyBasicResultHistory, API::AbstractRefreshableResult>("LatencyBasicResultHistory"));
    // A history entry derives from AbstractObject, not AbstractRefreshableResult. It uses the
    // plain frame-size texts (FramesizeNoted defaults to false) and adds the interval duration but
    // no refresh time.
    latencyCounterEntries<"LatencyBasicResultData">(
        module.cls<LatencyBasicResultData, API::AbstractObject>("LatencyBasicResultData"))
        .method<"LatencyBasicResultData_IntervalDurationGet", &LatencyBasicResultData::IntervalDurationGet>(
            doc::IntervalDurationGet);

    // The distribution snapshot adds only the refresh time to the shared distribution getters.
    // Unlike the basic snapshot, it binds no interval duration.
    distributionEntries<"LatencyDistributionResultSnapshot">(
        module.cls<LatencyDistributionResultSnapshot, API::AbstractRefreshableResult>(
            "LatencyDistributionResultSnapshot"))
        .method<"LatencyDistributionResultSnapshot_RefreshTimestampGet",
                &LatencyDistributionResultSnapshot::RefreshTimestampGet>(doc::RefreshTimestampGet);
    // The same historyEntries setup as the basic history, plus two getters for completed results.
    // These two are bound with AsTuple and with no doc text passed.
    historyEntries<"LatencyDistributionResultHistory", "LatencyDistributionResultData", "int64_t", "std::int64_t",
                   "std::size_t", true, "2.2.0">(
        module.cls<LatencyDistributionResultHistory, API::AbstractRefreshableResult>(
            "LatencyDistributionResultHistory"))
        .method<"LatencyDistributionResultHistory_CumulativeCompletedGet",
                &LatencyDistributionResultHistory::CumulativeCompletedGet, AsTuple>()
        .method<"LatencyDistributionResultHistory_IntervalCompletedGet",
                &LatencyDistributionResultHistory::IntervalCompletedGet, AsTuple>();
    // The distribution history entry mirrors the snapshot's figures and adds the interval
    // duration, using the unversioned text.
    distributionEntries<"LatencyDistributionResultData">(
        module.cls<LatencyDistributionResultData, API::AbstractObject>("LatencyDistributionResultData"))
        .method<"LatencyDistributionResultData_IntervalDurationGet",
                &LatencyDistributionResultData::IntervalDurationGet>(doc::DistributionIntervalDurationGet);

    // The add, get and remove methods are attached to the already bound port class. The two macro
    // expansions chain onto the builder returned by more, and their arguments share the prefix of
    // the Add, Get and Remove texts at 138 to 156.
    module.more<API::FlumenPort>()
        FLUMEN_PORT_LIST_ENTRIES(RxLatencyBasic)
        FLUMEN_PORT_LIST_ENTRIES(RxLatencyDistribution);

    // These are the list types the texts name. The port getters return LatencyBasicList and
    // LatencyDistributionList, and the two result-data lists hold history entries of each kind.
    objectList<"LatencyBasicList", LatencyBasic>(module);
    objectList<"LatencyDistributionList", LatencyDistribution>(module);
    objectList<"LatencyBasicResultDataList", LatencyBasicResultData>(module);
    objectList<"LatencyDistributionResultDataList", LatencyDistributionResultData>(module);
});

}  // namespace
