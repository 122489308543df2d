#include "LatencyBasicResultSnapshot.h"

#include "LatencyBasic.h"
#include "LatencyBasicMobile.h"

namespace API {

LatencyBasicResultSnapshot::LatencyBasicResultSnapshot(LatencyBasic& analyser)
    : LatencyResultSnapshot(analyser, "LatencyBasicResultSnapshot", analyser.getClient(), analyser.getRemoteId()) {
    RefreshImpl();
}

LatencyBasicResultSnapshot::LatencyBasicResultSnapshot(LatencyBasicMobile& analyser)
    : LatencyResultSnapshot(analyser, "LatencyBasicResultSnapshot", analyser.getClient(), analyser.getRemoteId()) {
    RefreshImpl();
}

LatencyBasicResultSnapshot::~LatencyBasicResultSnapshot() = default;

bool LatencyBasicResultSnapshot::Initialize() {
    RegisterAttributeImpl("Interval.Duration", [this] { return Detail::DurationText(IntervalDurationGet()); });
    return LatencyResultSnapshot::Initialize();
}

std::int64_t LatencyBasicResultSnapshot::IntervalDurationGet() const { return Counter(CounterId::IntervalDuration); }

}  // namespace API
