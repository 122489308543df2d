/*
 * Builds a history's sample over its received counter map. It prints with the counter attributes
 * it shares with the snapshot, so both print the same figures.
 */
#include "flumen/api/HTTPMultiResultData.h"

#include "flumen/api/HTTPMultiResultHistory.h"

namespace API {

HTTPMultiResultData::HTTPMultiResultData(HTTPMultiResultHistory& history, const CounterMap& counters,
                                         ResultDataType type)
    : CounterResultData(history, "HTTPMultiResultData", counters, type) {}

HTTPMultiResultData::~HTTPMultiResultData() = default;

const AttributeTable& HTTPMultiResultData::ClassAttributes() const { return CounterAttributes(); }

}  // namespace API
