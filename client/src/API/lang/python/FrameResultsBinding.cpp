// The results of frames: the snapshot, and over time the samples, the history
// and the list of samples. Python receives these objects borrowed: a frame
// owns its results, a history its samples.
#include "DocStrings.h"
#include "ResultHistoryEntries.h"
#include "TableOrder.h"
#include "TransmitCounterEntries.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "flumen/api/FrameResultHistory.h"
#include "flumen/api/FrameResultSnapshot.h"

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

const BindingFile frameResults(TableOrder::FrameResults, [](Module& module) {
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
