// The results of streams and frames over time: the samples and histories of
// both, the frame's snapshot, and the lists of samples. Python receives these
// objects borrowed: a stream or frame owns its results, a history its samples.
#include "DocStrings.h"
#include "ResultHistoryEntries.h"
#include "TableOrder.h"
#include "TransmitCounterEntries.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "API/base/FrameResultHistory.h"
#include "API/base/FrameResultSnapshot.h"
#include "API/base/StreamResultHistory.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

constexpr const char* RefreshTimestampGet = FLUMEN_GETTER_DOC(
    "Returns the server time of the last refresh; 0 after the frame's ResultClear.", "Nanoseconds since the epoch",
    "int");

}  // namespace doc

using API::FrameResultData;
using API::FrameResultHistory;
using API::FrameResultSnapshot;
using API::StreamResultData;
using API::StreamResultHistory;

const BindingFile streamResults(TableOrder::StreamResults, [](Module& module) {
    transmitCounterEntries<"StreamResultData">(module.cls<StreamResultData, API::AbstractObject>("StreamResultData"));
    historyEntries<"StreamResultHistory", "StreamResultData", "int64_t">(
        module.cls<StreamResultHistory, API::AbstractRefreshableResult>("StreamResultHistory"));
    objectList<"StreamResultList", StreamResultData>(module);

    transmitCounterEntries<"FrameResultSnapshot">(
        module.cls<FrameResultSnapshot, API::AbstractRefreshableResult>("FrameResultSnapshot"))
        .method<"FrameResultSnapshot_RefreshTimestampGet", &FrameResultSnapshot::RefreshTimestampGet>(
            doc::RefreshTimestampGet);
    transmitCounterEntries<"FrameResultData">(module.cls<FrameResultData, API::AbstractObject>("FrameResultData"));
    objectList<"FrameResultDataList", FrameResultData>(module);
    historyEntries<"FrameResultHistory", "FrameResultData", "int64_t">(
        module.cls<FrameResultHistory, API::AbstractRefreshableResult>("FrameResultHistory"));
});

}  // namespace
