// The results of streams over time: the samples, the history and the list of
// samples. Python receives these objects borrowed: a stream owns its history,
// a history its samples.
#include "ResultHistoryEntries.h"
#include "TableOrder.h"
#include "TransmitCounterEntries.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "flumen/api/StreamResultHistory.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

using API::StreamResultData;
using API::StreamResultHistory;

const BindingFile streamResults(TableOrder::StreamResults, [](Module& module) {
    transmitCounterEntries<"StreamResultData", "2.6.4">(
        module.cls<StreamResultData, API::AbstractObject>("StreamResultData"));
    historyEntries<"StreamResultHistory", "StreamResultData", "int64_t", "std::int64_t", "", true, "2.2.0">(
        module.cls<StreamResultHistory, API::AbstractRefreshableResult>("StreamResultHistory"));
    objectList<"StreamResultList", StreamResultData>(module);
});

}  // namespace
