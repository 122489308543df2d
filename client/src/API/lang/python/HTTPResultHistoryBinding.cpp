// The history of an HTTP session: the history, its samples and the list of
// samples. Python receives these objects borrowed: a session information owns
// its history, a history its samples.
#include "HTTPFigureEntries.h"
#include "ResultHistoryEntries.h"
#include "TableOrder.h"
#include "containers/ContainerDocs.h"
#include "containers/ObjectList.h"
#include "runtime/Binding.h"

#include "flumen/api/HTTPResultHistory.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

const BindingFile httpResultHistories(TableOrder::HTTPResultHistories, [](Module& module) {
    historyEntries<"HTTPResultHistory", "HTTPResultData", "int64_t", "std::int64_t", "std::size_t">(
        module.cls<API::HTTPResultHistory, API::AbstractRefreshableResult>("HTTPResultHistory"));
    httpFigureEntries<"HTTPResultData">(module.cls<API::HTTPResultData, API::AbstractObject>("HTTPResultData"));
    objectList<"HTTPResultDataList", API::HTTPResultData, ProtocolDocs>(module);
});

}  // namespace
