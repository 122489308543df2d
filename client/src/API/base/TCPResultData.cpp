#include "TCPResultData.h"

#include "TCPResultHistory.h"

namespace API {

TCPResultData::TCPResultData(TCPResultHistory& history, const CounterMap& counters, ResultDataType type)
    : Base(history, "TCPResultData", counters, type) {}

bool TCPResultData::Initialize() {
    RegisterTCPAttributes(*this, false);
    return Base::Initialize();
}

}  // namespace API
