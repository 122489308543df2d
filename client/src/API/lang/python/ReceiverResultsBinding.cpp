// The results of the receivers that count frames: snapshots, samples and
// histories of basic triggers, the size-distribution snapshot, and the
// snapshots, samples and histories of out-of-sequence analysers. Python
// receives them borrowed: a receiver owns its results, a history its samples.
#include "DocStrings.h"
#include "ReceiveCounterEntries.h"
#include "ResultHistoryEntries.h"
#include "TableOrder.h"
#include "containers/ContainerDocs.h"
#include "containers/ObjectList.h"
#include "runtime/Binding.h"

#include "flumen/api/OutOfSequenceResultHistory.h"
#include "flumen/api/OutOfSequenceResultSnapshot.h"
#include "flumen/api/TriggerBasicResultHistory.h"
#include "flumen/api/TriggerBasicResultSnapshot.h"
#include "flumen/api/TriggerSizeDistributionResultSnapshot.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

// Shared by the basic snapshot and its samples, the two classes in this file that get an
// interval-duration getter.
constexpr const char* IntervalDurationGet = FLUMEN_GETTER_DOC(
    "Returns the duration of the result interval the counters belong to.\n\n.. versionadded:: 2.3.0", "Nanoseconds",
    "int");
// Shared by the basic, size-distribution and out-of-sequence snapshots; the histories get their
// own refresh text from historyEntries.
constexpr const char* RefreshTimestampGet = FLUMEN_GETTER_DOC(
    "Returns the server time of the counters last fetched; 0 after the results were cleared.",
    "Nanoseconds since the epoch", "int");
// Only TriggerBasicResultData takes this doc. It replaces the refresh time stamp that the
// snapshots have, since a sample is not refreshed on its own.
constexpr const char* TypeGet = FLUMEN_GETTER_DOC("Returns whether the sample is cumulative or of one interval.",
                                                  "0 for cumulative, 1 for interval", "int");
// Written out by hand rather than with a getter macro, because one text must cover both overloads
// of PacketCountGet. It keeps the same shape as the macro texts: a leading "\n\n", :param,
// :return, :rtype and :raises lines, and a trailing "\n\n\n".
constexpr const char* PacketCountGet =
    "\n\nWithout an argument, returns the number of frames counted; with a frame size, the number of frames of "
    "that size (0 for a size not seen).\n\n:param size: The frame size in bytes (optional)\n:type size: int\n"
    ":return: The number of frames\n:rtype: int\n:raises DomainError: without an argument, when the server "
    "reported no such counter\n\n\n";
// Together with AboveMaximumGet, this uses the raising form, because both counters can be absent
// from the server's report.
constexpr const char* BelowMinimumGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the number of frames smaller than the server's range of sizes.", "The number of frames", "int",
    "DomainError: when the server reported no such counter");
constexpr const char* AboveMaximumGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the number of frames larger than the server's range of sizes.", "The number of frames", "int",
    "DomainError: when the server reported no such counter");

}  // namespace doc

using API::OutOfSequenceResultData;
using API::OutOfSequenceResultHistory;
using API::OutOfSequenceResultSnapshot;
using API::TriggerBasicResultData;
using API::TriggerBasicResultHistory;
using API::TriggerBasicResultSnapshot;
using SizeResult = API::TriggerSizeDistributionResultSnapshot;
using SizeText = Texts<"", "int32_t">;

// Registers this file's classes when the module is built. TableOrder::ReceiverResults is the key
// that places this binding file among the others.
const BindingFile receiverResults(TableOrder::ReceiverResults, [](Module& module) {
    // receiveCounterEntries adds the counter getters that snapshots and samples share and returns
    // the builder. The class-specific getters then chain on; for the snapshot these are the
    // interval duration and the refresh time stamp.
    receiveCounterEntries<"TriggerBasicResultSnapshot">(
        module.cls<TriggerBasicResultSnapshot, API::AbstractRefreshableResult>("TriggerBasicResultSnapshot"))
        .method<"TriggerBasicResultSnapshot_IntervalDurationGet", &TriggerBasicResultSnapshot::IntervalDurationGet>(
            doc::IntervalDurationGet)
        .method<"TriggerBasicResultSnapshot_RefreshTimestampGet", &TriggerBasicResultSnapshot::RefreshTimestampGet>(
            doc::RefreshTimestampGet);
    // The sample class derives from AbstractObject, not AbstractRefreshableResult. It gets TypeGet
    // in place of a refresh time stamp.
    receiveCounterEntries<"TriggerBasicResultData">(
        module.cls<TriggerBasicResultData, API::AbstractObject>("TriggerBasicResultData"))
        .method<"TriggerBasicResultData_IntervalDurationGet", &TriggerBasicResultData::IntervalDurationGet>(
            doc::IntervalDurationGet)
        .method<"TriggerBasicResultData_TypeGet", &TriggerBasicResultData::TypeGet>(doc::TypeGet);
    // The texts given are the class, the sample class, the setter argument text "int64_t", the
    // time lookups' "std::int64_t" and an empty index text, which keeps the default spelling.
    // Complete=true adds the cumulative entries and buffer length, and "2.2.0" marks when the
    // lookups by time and the latest samples came.
    historyEntries<"TriggerBasicResultHistory", "TriggerBasicResultData", "int64_t", "std::int64_t", "", true,
                   "2.2.0">(
        module.cls<TriggerBasicResultHistory, API::AbstractRefreshableResult>("TriggerBasicResultHistory"));
    // This is the only result list whose Size entry carries the deprecation doc; the
    // out-of-sequence list below passes neither Empty nor Doc.
    objectList<"TriggerBasicResultDataList", TriggerBasicResultData, Empty, Doc<Size, docs::sizeDeprecated>>(module);

    // The static_casts pick each PacketCountGet overload by signature, and the quoted text names
    // that form. SizeText spells the size argument as int32_t. A call with no argument, such as
    // PacketCountGet(), gives the total; PacketCountGet(64) gives the frames of 64 bytes.
    receiveCounterEntries<"TriggerSizeDistributionResultSnapshot", false>(
        module.cls<SizeResult, API::AbstractRefreshableResult>("TriggerSizeDistributionResultSnapshot"))
        .overloaded<"TriggerSizeDistributionResultSnapshot_PacketCountGet",
                    Form<static_cast<std::int64_t (SizeResult::*)() const>(&SizeResult::PacketCountGet),
                         "API::TriggerSizeDistributionResultSnapshot::PacketCountGet() const">,
                    Form<static_cast<std::int64_t (SizeResult::*)(std::int32_t) const>(&SizeResult::PacketCountGet),
                         "API::TriggerSizeDistributionResultSnapshot::PacketCountGet(int) const", SizeText>>(
            doc::PacketCountGet)
        .method<"TriggerSizeDistributionResultSnapshot_PacketCountBelowMinimumGet",
                &SizeResult::PacketCountBelowMinimumGet>(doc::BelowMinimumGet)
        .method<"TriggerSizeDistributionResultSnapshot_PacketCountAboveMaximumGet",
                &SizeResult::PacketCountAboveMaximumGet>(doc::AboveMaximumGet)
        .method<"TriggerSizeDistributionResultSnapshot_RefreshTimestampGet", &SizeResult::RefreshTimestampGet>(
            doc::RefreshTimestampGet);

    // The calls nest: the inner call adds the receive counters, noted as added in "2.6.4", and the
    // outer call adds the sequence counters to the same builder. Only then is the refresh time
    // stamp chained on.
    sequenceCounterEntries<"OutOfSequenceResultSnapshot">(
        receiveCounterEntries<"OutOfSequenceResultSnapshot", true, "2.6.4">(
            module.cls<OutOfSequenceResultSnapshot, API::AbstractRefreshableResult>("OutOfSequenceResultSnapshot")))
        .method<"OutOfSequenceResultSnapshot_RefreshTimestampGet", &OutOfSequenceResultSnapshot::RefreshTimestampGet>(
            doc::RefreshTimestampGet);
    // The samples get the same two counter sets as the snapshot, but no time stamp or interval
    // getter.
    sequenceCounterEntries<"OutOfSequenceResultData">(receiveCounterEntries<"OutOfSequenceResultData", true, "2.6.4">(
        module.cls<OutOfSequenceResultData, API::AbstractObject>("OutOfSequenceResultData")));
    // Unlike the basic history, the lookups by position spell their argument as std::size_t.
    historyEntries<"OutOfSequenceResultHistory", "OutOfSequenceResultData", "int64_t", "std::int64_t", "std::size_t",
                   true, "2.2.0">(
        module.cls<OutOfSequenceResultHistory, API::AbstractRefreshableResult>("OutOfSequenceResultHistory"));
    // The list of out-of-sequence samples.
    objectList<"OutOfSequenceResultDataList", OutOfSequenceResultData>(module);
});

}  // namespace
