#include "TCPResultData.h"

#include "TCPResultHistory.h"

namespace API {

TCPResultData::TCPResultData(TCPResultHistory& history, const CounterMap& counters, ResultDataType type)
    : Base(history, "TCPResultData", counters, type) {}

std::optional<std::int64_t> TCPResultData::SampleTime(const CounterMap& counters) {
    if (const auto* time = counters.find(CounterId::TimeSnapshotCreated)) return *time;
    return std::nullopt;
}

bool TCPResultData::Initialize() {
    RegisterTCPAttributes(*this, false);
    return Base::Initialize();
}

}  // namespace API
