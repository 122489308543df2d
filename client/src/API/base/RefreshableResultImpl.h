// The batch refresh of one result class T whose single refresh is the command
// Cmd. T derives from it (privately, after AbstractRefreshableResult) and
// supplies two members:
//
//   void AppendToBatch(Batch& batch) const;   // the arguments of T's single refresh, as a rule the RemoteId
//   void AcceptResult(Record record);         // stores one reply exactly as T's own refresh does
//
// or, so that a batch is applied all or nothing, the two steps
//
//   Prepared PrepareAccept(const Record& record);   // may fail; changes nothing
//   void CommitAccept(Prepared&& prepared);         // stores it; does not fail
//
// and registers `RefreshObjects` from every constructor with
// `RegisterRefreshFunction()`. When T's members are private, T befriends
// this class.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "flumen/api/AbstractAsyncResult.h"
#include "flumen/api/AbstractRefreshableResult.h"
#include "flumen/rpc/Client.h"
#include "flumen/rpc/Commands.h"
#include "flumen/api/RefreshableResult.h"
#include "flumen/api/ExceptionTree.h"

namespace API {

template <class T, class Cmd>
class RefreshableResultImpl {
public:
    using Batch = Corvane::Communication::Batch<Corvane::Communication::Bound<Cmd>>;
    using Record = typename Cmd::result_type;
    using Reply = typename Batch::result_type;
    using Results = std::vector<AbstractRefreshableResult*>;

    class AsyncResult : public AbstractAsyncResult {
    public:
        AsyncResult(Results objects, Corvane::RPC::Future<Reply> reply)
            : objects_(std::move(objects)), reply_(std::move(reply)) {}
        void WaitForReply() override { reply_.wait(); }
        void Abandon() noexcept override {
            try {
                if (reply_.abandon) reply_.abandon();
            } catch (...) {
            }
        }
        void AcceptResults() override { RefreshableResultImpl::AcceptResults(objects_, reply_); }

    private:
        Results objects_;
        Corvane::RPC::Future<Reply> reply_;
    };

    // The batch refresh function of T: one batched request when the server
    // knows the batched command, else each result's own `Refresh` at once.
    // The results come grouped by their exact type, T.
    static std::shared_ptr<AbstractAsyncResult> RefreshObjects(const Corvane::RPC::Client& client,
                                                               const Results& objects) {
        if (!client.hasCommandImpl(Corvane::Communication::WireName<Batch>())) {
            for (AbstractRefreshableResult* object : objects) static_cast<T&>(*object).Refresh();
            return std::make_shared<Detail::AsyncNoResult>();
        }
        Batch batch;
        for (AbstractRefreshableResult* object : objects) static_cast<T&>(*object).AppendToBatch(batch);
        return std::make_shared<AsyncResult>(objects, client.send_bound_async(batch));
    }

    // Waits for the batched reply and applies record i to object i. A reply
    // with more or fewer records than objects changes nothing and raises a
    // TechnicalError that names the command and both counts; with the two-step
    // form, a record that cannot be applied changes none of the batch either.
    static void AcceptResults(const Results& objects, Corvane::RPC::Future<Reply>& reply) {
        Reply records = reply.get();
        if (records.size() != objects.size())
            throw TechnicalError(Corvane::Communication::WireName<Batch>() + ": " + std::to_string(records.size()) +
                                 " records for " + std::to_string(objects.size()) + " results");
        std::vector<T*> targets;
        targets.reserve(objects.size());
        for (AbstractRefreshableResult* object : objects) targets.push_back(&static_cast<T&>(*object));
        if constexpr (requires(T& t, const Record& r) { t.CommitAccept(t.PrepareAccept(r)); }) {
            using Prepared = decltype(targets[0]->PrepareAccept(records[0]));
            std::vector<Prepared> prepared;
            prepared.reserve(records.size());
            for (std::size_t i = 0; i < records.size(); ++i) prepared.push_back(targets[i]->PrepareAccept(records[i]));
            for (std::size_t i = 0; i < records.size(); ++i) targets[i]->CommitAccept(std::move(prepared[i]));
        } else {
            for (std::size_t i = 0; i < records.size(); ++i) targets[i]->AcceptResult(std::move(records[i]));
        }
    }

protected:
    RefreshableResultImpl() = default;
    ~RefreshableResultImpl() = default;

    // Called from every constructor of T.
    static void RegisterRefreshFunction() { Detail::RegisterRefreshFunction(typeid(T), &RefreshObjects); }
};

}  // namespace API
