/*
 * Holds a stream's last runtime status answer as a map from status id to raw number and turns
 * those numbers into the three status enums. PrepareResult copies a record's map and CommitResult
 * moves it into status_, and the getters read status_ through Raw. The text tables below serve the
 * Convert functions, which in turn serve the stream operators.
 */
#include "flumen/api/StreamRuntimeStatus.h"

#include <ostream>

#include "flumen/api/EnumConversion.h"
#include "flumen/api/Stream.h"

namespace API {

namespace CS = Corvane::Communication::Stream;
using Status = StreamRuntimeStatus::transmit_status;
using ErrorStatus = StreamRuntimeStatus::transmit_error_status;
using ErrorSource = StreamRuntimeStatus::transmit_error_source;

namespace {

// Each table pairs every enumerator of its enum with its text for EnumToText.
constexpr Detail::EnumText<Status> kStatusTexts[] = {
    {Status::UNKNOWN, "UnknownTransmitStatus"},
    {Status::INACTIVE, "Inactive"},
    {Status::ACTIVE, "Active"},
};
constexpr Detail::EnumText<ErrorStatus> kErrorStatusTexts[] = {
    {ErrorStatus::UNKNOWN, "UnknownErrorStatus"},
    {ErrorStatus::NONE, "None"},
    {ErrorStatus::OUT_OF_RESOURCES, "OutOfResources"},
};
constexpr Detail::EnumText<ErrorSource> kErrorSourceTexts[] = {
    {ErrorSource::UNKNOWN, "UnknownErrorSource"},
    {ErrorSource::NONE, "None"},
    {ErrorSource::INTERFACE_HARDWARE, "Interface"},
    {ErrorSource::SCHEDULING_CONFLICT, "SchedulingConflict"},
    {ErrorSource::TXUSER, "TxUser"},
};

}  // namespace

StreamRuntimeStatus::StreamRuntimeStatus(Stream& stream)
    : Base(stream, "StreamRuntimeStatus", stream.getClient(), stream.getRemoteId()) {
    // The first fetch runs here, so a new status already holds an answer.
    RefreshImpl();
}

StreamRuntimeStatus::~StreamRuntimeStatus() = default;

bool StreamRuntimeStatus::Initialize() {
    // The timestamp is shown as plain decimal text.
    RegisterAttributeImpl("Refresh timestamp", [this] { return std::to_string(RefreshTimestampGet()); });
    RegisterAttributeImpl("Status", [this] { return ConvertRuntimeTransmitStatus(StatusGet()); });
    RegisterAttributeImpl("ErrorStatus", [this] { return ConvertRuntimeTransmitErrorStatus(ErrorStatusGet()); });
    RegisterAttributeImpl("ErrorSource", [this] { return ConvertRuntimeTransmitErrorSource(ErrorSourceGet()); });
    return Base::Initialize();
}

bool StreamRuntimeStatus::Finalize() { return Base::Finalize(); }

std::int32_t StreamRuntimeStatus::Raw(CS::RuntimeStatusId key) const {
    auto it = status_.find(key);
    return it == status_.end() ? 0 : it->second;
}

Status StreamRuntimeStatus::StatusGet() const {
    // The wire numbers the state 1 inactive, 2 active.
    switch (Raw(CS::RuntimeStatusId::TransmitState)) {
        case CS::RuntimeStatusResult::kActive:
            return Status::ACTIVE;
        case CS::RuntimeStatusResult::kInactive:
            return Status::INACTIVE;
        default:
            return Status::UNKNOWN;
    }
}

ErrorStatus StreamRuntimeStatus::ErrorStatusGet() const {
    const std::int32_t raw = Raw(CS::RuntimeStatusId::ErrorStatus);
    // The wire's 0 and 1 equal NONE and OUT_OF_RESOURCES, so they are cast directly; a missing
    // entry reads 0 and gives NONE, and 5 gives UNKNOWN.
    return raw == 0 || raw == 1 ? static_cast<ErrorStatus>(raw) : ErrorStatus::UNKNOWN;
}

ErrorSource StreamRuntimeStatus::ErrorSourceGet() const {
    const std::int32_t raw = Raw(CS::RuntimeStatusId::ErrorSource);
    // The wire's 0 to 3 equal NONE to TXUSER: 2 gives SCHEDULING_CONFLICT, 4 or -1 gives UNKNOWN,
    // and a missing entry gives NONE.
    return raw >= 0 && raw <= 3 ? static_cast<ErrorSource>(raw) : ErrorSource::UNKNOWN;
}

std::string ConvertRuntimeTransmitStatus(Status status) { return Detail::EnumToText<Status>(kStatusTexts, status); }

std::string ConvertRuntimeTransmitErrorStatus(ErrorStatus status) {
    return Detail::EnumToText<ErrorStatus>(kErrorStatusTexts, status);
}

std::string ConvertRuntimeTransmitErrorSource(ErrorSource source) {
    return Detail::EnumToText<ErrorSource>(kErrorSourceTexts, source);
}

// Each operator writes the text the Convert functions return, so a value outside the table throws
// here too.
std::ostream& operator<<(std::ostream& os, Status status) { return os << ConvertRuntimeTransmitStatus(status); }
std::ostream& operator<<(std::ostream& os, ErrorStatus status) {
    return os << ConvertRuntimeTransmitErrorStatus(status);
}
std::ostream& operator<<(std::ostream& os, ErrorSource source) {
    return os << ConvertRuntimeTransmitErrorSource(source);
}

}  // namespace API
