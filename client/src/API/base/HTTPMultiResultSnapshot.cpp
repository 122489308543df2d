/*
 * Builds the cumulative snapshot of a multi-session HTTP client or server from one template per
 * owner kind, which binds that owner's cumulative-snapshot command. ResultSnapshotImpl drives each
 * refresh and reaches the private PrepareResult and CommitResult through the friend declaration.
 * The committed map lands in the base's counters_, which every getter of HTTPMultiCounters reads.
 */
#include "flumen/api/HTTPMultiResultSnapshot.h"

#include <utility>

#include "flumen/communication/HTTPMultiCommands.h"
#include "flumen/api/HTTPMultiClient.h"
#include "flumen/api/HTTPMultiServer.h"
#include "flumen/api/ResultSnapshotImpl.h"

namespace API {

namespace {

namespace CH = Corvane::Communication::HTTP;

// The snapshot of one owner kind: its command is the owner's, and so is its
// batched refresh.
template <class Owner, class Cmd>
class HTTPMultiResultSnapshotOf final
    : public ResultSnapshotImpl<HTTPMultiResultSnapshotOf<Owner, Cmd>, Cmd, HTTPMultiResultSnapshot> {
    using Base = ResultSnapshotImpl<HTTPMultiResultSnapshotOf<Owner, Cmd>, Cmd, HTTPMultiResultSnapshot>;
    friend Base;

public:
    explicit HTTPMultiResultSnapshotOf(Owner& owner)
        : Base(owner, "HTTPMultiResultSnapshot", owner.getClient(), owner.getRemoteId()) {
        // Fetches once here, so Create either returns a snapshot already holding counters or
        // passes the fetch's error on.
        this->RefreshImpl();
    }

    std::int64_t RefreshTimestampGet() const override { return Base::RefreshTimestampGet(); }

private:
    using CounterMap = HTTPMultiCounters::CounterMap;
    // Returns the answer's map unchanged; building this copy may throw while the held counters are
    // still untouched.
    CounterMap PrepareResult(const CounterMap& counters) const { return counters; }
    // Only a move, declared noexcept, so a commit cannot stop halfway and counters_ is replaced
    // whole.
    void CommitResult(CounterMap&& counters) noexcept { this->counters_ = std::move(counters); }
};

using HTTPMultiResultSnapshot_Client = HTTPMultiResultSnapshotOf<HTTPMultiClient, CH::MultiClient::GetCumulativeSnapshot>;
using HTTPMultiResultSnapshot_Server = HTTPMultiResultSnapshotOf<HTTPMultiServer, CH::MultiServer::GetCumulativeSnapshot>;

}  // namespace

HTTPMultiResultSnapshot* HTTPMultiResultSnapshot::Create(HTTPMultiClient& client) {
    return new HTTPMultiResultSnapshot_Client(client);
}

HTTPMultiResultSnapshot* HTTPMultiResultSnapshot::Create(HTTPMultiServer& server) {
    return new HTTPMultiResultSnapshot_Server(server);
}

HTTPMultiResultSnapshot::HTTPMultiResultSnapshot(AbstractObject& owner, const std::string& metaDataName)
    : AbstractRefreshableResult(owner, metaDataName) {}

HTTPMultiResultSnapshot::~HTTPMultiResultSnapshot() = default;

const AttributeTable& HTTPMultiResultSnapshot::ClassAttributes() const { return CounterAttributes(); }

}  // namespace API
