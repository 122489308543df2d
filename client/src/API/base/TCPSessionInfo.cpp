/*
 * Holds the session's snapshot, history and remembered settings in Impl. The connection state is
 * asked at every call. Each other setting is asked through Remembered only until one answer has
 * been stored. The snapshot and history are made on their first request, and Finalize drops them
 * together with the cache.
 */
#include "flumen/api/TCPSessionInfo.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/TCPCommands.h"
#include "flumen/api/HTTPSessionInfo.h"
#include "flumen/logging/Logger.h"
#include "flumen/api/TCPResultHistory.h"
#include "flumen/api/TCPResultSnapshot.h"

namespace API {

namespace CT = Corvane::Communication::TCP::SessionInfo;

struct TCPSessionInfo::Impl {
    // Declared so that the history goes before the snapshot.
    std::optional<ChildObject<TCPResultSnapshot>> snapshot;
    std::optional<ChildObject<TCPResultHistory>> history;
    // Mutable so that the const getters can fill the cache.
    mutable std::optional<TCPCongestionAvoidanceAlgorithm> algorithm;
    mutable std::optional<std::int32_t> maximumSegmentSize;
    mutable std::optional<bool> prague;
};

namespace {

// The remembered value, or the server's answer, remembered once it is good.
template <class T, class Ask>
T Remembered(std::optional<T>& cache, Ask ask) {
    // A throwing `ask` leaves the cache empty, so the next call asks the server again.
    if (!cache) cache = ask();
    return *cache;
}

}  // namespace

// "TCP.SessionInfo.Create" is sent while the bases are built, before `impl_` exists.
TCPSessionInfo::TCPSessionInfo(HTTPSessionInfo& session)
    : AbstractObject(session, "TCPSessionInfo"),
      ClientObject<TCPSessionInfo>(session.getClient(), session.send<CT::Create>()),
      impl_(std::make_unique<Impl>()) {}

TCPSessionInfo::~TCPSessionInfo() = default;

bool TCPSessionInfo::Initialize() {
    RegisterAttribute("ConnectionState", &TCPSessionInfo::ConnectionStateGet);
    RegisterAttribute("CongestionAvoidanceAlgorithm", &TCPSessionInfo::CongestionAvoidanceAlgorithmGet);
    RegisterAttribute("MaximumSegmentSize", &TCPSessionInfo::MaximumSegmentSizeGet);
    // The flag prints as "1" or "0".
    RegisterAttributeImpl("PragueEnabled", [this] { return std::string(PragueIsEnabled() ? "1" : "0"); });
    // Making the snapshot fetches once; its error escapes before the base Initialize runs.
    ResultGet();
    return AbstractObject::Initialize();
}

bool TCPSessionInfo::Finalize() {
    // Releases Impl, whose member order destroys the history before the snapshot.
    impl_.reset();
    return AbstractObject::Finalize();
}

TCPConnectionState TCPSessionInfo::ConnectionStateGet() const {
    // 5 gives ESTABLISHED; 0 or 12 is logged and read as CLOSED.
    const std::int32_t state = send<CT::GetConnectionState>();
    if (state >= static_cast<std::int32_t>(TCPConnectionState::CLOSED) &&
        state <= static_cast<std::int32_t>(TCPConnectionState::TIME_WAIT))
        return static_cast<TCPConnectionState>(state);
    FLUMEN_LOG(ERROR) << "Invalid connection state: " << state;
    return TCPConnectionState::CLOSED;
}

TCPCongestionAvoidanceAlgorithm TCPSessionInfo::CongestionAvoidanceAlgorithmGet() const {
    return Remembered(impl_->algorithm, [this] {
        // A text that names no algorithm throws inside `ask`, so nothing is remembered.
        return ParseTCPCongestionAvoidanceAlgorithmFromString(send<CT::GetCongestionAvoidanceAlgorithm>());
    });
}

std::int32_t TCPSessionInfo::MaximumSegmentSizeGet() const {
    return Remembered(impl_->maximumSegmentSize, [this] { return send<CT::GetMaximumSegmentSize>(); });
}

bool TCPSessionInfo::PragueIsEnabled() const {
    return Remembered(impl_->prague, [this] { return send<CT::IsPragueEnabled>(); });
}

TCPResultSnapshot* TCPSessionInfo::ResultGet() {
    // The new snapshot is handed to ChildObject only once; later calls reuse it.
    if (!impl_->snapshot) impl_->snapshot.emplace(new TCPResultSnapshot(*this));
    return impl_->snapshot->Get();
}

TCPResultHistory* TCPSessionInfo::ResultHistoryGet() {
    if (!impl_->history) impl_->history.emplace(new TCPResultHistory(*this));
    return impl_->history->Get();
}

}  // namespace API
