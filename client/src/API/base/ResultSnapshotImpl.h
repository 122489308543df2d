// The generic result snapshot: the current figures of one object, fetched
// with one command, singly or in a batch. Every result snapshot of the API is
// this template with its own command and figures.
//
// Derived applies an answer in two steps, so that a failure changes nothing:
//
//   Prepared PrepareResult(const Record& record);       // may fail (and may ask the server)
//   void CommitResult(Prepared&& prepared) noexcept;    // stores it
//
// and calls `RefreshImpl()` at the end of its constructor (a snapshot is never
// handed out without its first figures). The refresh time stamp is the
// record's `timestamp`; for a record without one (a bare counter map), the
// local time at which the answer was applied.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "flumen/api/AbstractRefreshableResult.h"
#include "flumen/api/AttributeTable.h"
#include "flumen/rpc/ClientObject.h"
#include "flumen/api/Duration.h"
#include "flumen/api/RefreshableResultImpl.h"

namespace API {

// Base: AbstractRefreshableResult, or a class below it that declares the
// public face shared by several snapshots (made as Base(parent, name)).
template <class Derived, class Cmd, class Base = AbstractRefreshableResult>
class ResultSnapshotImpl : public Base, private RefreshableResultImpl<Derived, Cmd> {
    using Refresher = RefreshableResultImpl<Derived, Cmd>;
    friend Refresher;

public:
    using Record = typename Cmd::result_type;
    using Batch = typename Refresher::Batch;

    bool Initialize() override { return Base::Initialize(); }
    // One fetch; a failure leaves the previous figures.
    void RefreshImpl() override { AcceptResult(target_.template send<Cmd>()); }

    // The server time of the last answer applied; 0 after a Clear.
    std::int64_t RefreshTimestampGet() const { return refreshTimestamp_; }

    // Stores one answer as a refresh does; a failure leaves the previous figures.
    void AcceptResult(const Record& record) { CommitAccept(PrepareAccept(record)); }

    // The snapshot's part in a batched refresh: the answers of a batch are
    // all prepared before any is committed.
    void AppendToBatch(Batch& batch) const { batch.Emplace(target_.getRemoteId()); }
    auto PrepareAccept(const Record& record) {
        return std::make_pair(static_cast<Derived&>(*this).PrepareResult(record), AnswerTime(record));
    }
    template <class Prepared>
    void CommitAccept(Prepared&& prepared) {
        static_cast<Derived&>(*this).CommitResult(std::move(prepared.first));
        refreshTimestamp_ = prepared.second;
    }

protected:
    ResultSnapshotImpl(AbstractObject& parent, const std::string& metaDataName, Corvane::RPC::Client& client,
                       Corvane::RPC::RemoteId id)
        : Base(parent, metaDataName), target_(client, std::move(id)) {
        Refresher::RegisterRefreshFunction();
    }
    ~ResultSnapshotImpl() override = default;

    // The owner's client and RemoteId, which the snapshot's command uses.
    const Corvane::RPC::AbstractClientObject& Target() const { return target_; }

    void ResetRefreshTimestamp() { refreshTimestamp_ = 0; }

    // The attribute "Refresh.Timestamp", as a duration.
    template <class C>
    static void AddRefreshTimestampAttribute(AttributeTableOf<C>& attributes) {
        attributes.Add("Refresh.Timestamp", [](const C& snapshot) {
            const std::int64_t timestamp = static_cast<const ResultSnapshotImpl&>(snapshot).refreshTimestamp_;
            return MetaData::ToStringImpl(Duration(timestamp), MetaData::Identity<Duration>{});
        });
    }

private:
    // Nanoseconds since the epoch.
    static std::int64_t AnswerTime(const Record& record) {
        if constexpr (requires { record.timestamp; }) {
            return record.timestamp;
        } else {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        }
    }

    Corvane::RPC::AbstractClientObject target_;
    std::int64_t refreshTimestamp_ = 0;
};

}  // namespace API
