/*
 * Makes a history's TCP sample and gives it the 38 TCP attributes, without the snapshot's rate
 * entries.
 */
#include "flumen/api/TCPResultData.h"

#include "flumen/api/TCPResultHistory.h"

namespace API {

TCPResultData::TCPResultData(TCPResultHistory& history, const CounterMap& counters, ResultDataType type)
    : Base(history, "TCPResultData", counters, type) {}

const AttributeTable& TCPResultData::ClassAttributes() const {
    // Built on the first call and shared by every sample.
    static const AttributeTable table = TCPAttributes(false);
    return table;
}

}  // namespace API
