// Whether a stream is transmitting now, and whether its transmission ran into
// an error and where that came from. Fetched with "Stream.GetRuntimeStatus"
// when made and on every refresh, singly or in a batch.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

#include "flumen/communication/StreamCommands.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultSnapshotImpl.h"

namespace API {

class Stream;

class StreamRuntimeStatus
    : public ResultSnapshotImpl<StreamRuntimeStatus, Corvane::Communication::Stream::GetRuntimeStatus>,
      public proxy::Proxiable<StreamRuntimeStatus> {
    using Base = ResultSnapshotImpl<StreamRuntimeStatus, Corvane::Communication::Stream::GetRuntimeStatus>;
    friend Base;

public:
    enum class transmit_status : std::int32_t { UNKNOWN = -1, INACTIVE = 0, ACTIVE = 1 };
    enum class transmit_error_status : std::int32_t { UNKNOWN = -1, NONE = 0, OUT_OF_RESOURCES = 1 };
    enum class transmit_error_source : std::int32_t {
        UNKNOWN = -1,
        NONE = 0,
        INTERFACE_HARDWARE = 1,
        SCHEDULING_CONFLICT = 2,
        TXUSER = 3,
    };

    // Below the stream; fetches the status once (its errors pass on). Only
    // the stream makes it.
    explicit StreamRuntimeStatus(Stream& stream);
    ~StreamRuntimeStatus() override;

    bool Initialize() override;
    bool Finalize() override;

    // From the last answer; a raw value that means nothing known is UNKNOWN.
    transmit_status StatusGet() const;
    transmit_error_status ErrorStatusGet() const;
    transmit_error_source ErrorSourceGet() const;

private:
    using StatusMap = std::map<Corvane::Communication::Stream::RuntimeStatusId, std::int32_t>;

    StatusMap PrepareResult(const Record& record) { return record.status; }
    void CommitResult(StatusMap&& status) noexcept { status_ = std::move(status); }
    // The raw value of `key`; 0 when the answer left it out.
    std::int32_t Raw(Corvane::Communication::Stream::RuntimeStatusId key) const;

    StatusMap status_;
};

// "Inactive", "Active", "UnknownTransmitStatus"; another value throws InvalidEnumException.
std::string ConvertRuntimeTransmitStatus(StreamRuntimeStatus::transmit_status status);
// "None", "OutOfResources", "UnknownErrorStatus"; another value throws InvalidEnumException.
std::string ConvertRuntimeTransmitErrorStatus(StreamRuntimeStatus::transmit_error_status status);
// "None", "Interface", "SchedulingConflict", "TxUser", "UnknownErrorSource";
// another value throws InvalidEnumException.
std::string ConvertRuntimeTransmitErrorSource(StreamRuntimeStatus::transmit_error_source source);

std::ostream& operator<<(std::ostream& os, StreamRuntimeStatus::transmit_status status);
std::ostream& operator<<(std::ostream& os, StreamRuntimeStatus::transmit_error_status status);
std::ostream& operator<<(std::ostream& os, StreamRuntimeStatus::transmit_error_source source);

}  // namespace API
