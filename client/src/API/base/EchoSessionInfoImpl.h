// The echo counters of one IPv4 or IPv6 echo session, written once for both
// families: the last snapshot of the session's four counters, fetched when
// made and on every refresh, singly or batched. Servers without the snapshot
// command are read through the older GetStats, which leaves the refresh time
// stamp as it was.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/logging/Logger.h"
#include "flumen/api/ResultSnapshotImpl.h"

namespace API {

template <class Derived, class Cmd, class StatsCmd, class Session>
class EchoSessionInfoImpl : public ResultSnapshotImpl<Derived, Cmd> {
    using Base = ResultSnapshotImpl<Derived, Cmd>;
    friend Base;

public:
    using Record = typename Cmd::result_type;
    using Snapshot = typename StatsCmd::result_type;

    bool Initialize() override {
        this->RegisterAttribute("TxEchoRequests", &EchoSessionInfoImpl::TxEchoRequestsGet);
        this->RegisterAttribute("TxEchoReplies", &EchoSessionInfoImpl::TxEchoRepliesGet);
        this->RegisterAttribute("RxEchoRequests", &EchoSessionInfoImpl::RxEchoRequestsGet);
        this->RegisterAttribute("RxEchoReplies", &EchoSessionInfoImpl::RxEchoRepliesGet);
        return Base::Initialize();
    }
    bool Finalize() override { return Base::Finalize(); }

    void RefreshImpl() override {
        if (session_.getClient().hasCommandImpl(Corvane::Communication::WireName<Cmd>())) return Base::RefreshImpl();
        FLUMEN_LOG(INFO) << olderPathMessage_;
        counters_ = session_.template send<StatsCmd>();
    }

    std::int64_t TxEchoRequestsGet() const { return counters_.txEchoRequests; }
    std::int64_t TxEchoRepliesGet() const { return counters_.txEchoReplies; }
    std::int64_t RxEchoRequestsGet() const { return counters_.rxEchoRequests; }
    std::int64_t RxEchoRepliesGet() const { return counters_.rxEchoReplies; }

protected:
    EchoSessionInfoImpl(Session& session, std::string olderPathMessage)
        : Base(session, "IGMPMemberSessionInfo", session.getClient(), session.getRemoteId()),
          session_(session),
          olderPathMessage_(std::move(olderPathMessage)) {}

    Session& session_;

private:
    Snapshot PrepareResult(const Record& record) { return record.counters; }
    void CommitResult(Snapshot&& counters) noexcept { counters_ = counters; }

    std::string olderPathMessage_;
    Snapshot counters_;
};

}  // namespace API
