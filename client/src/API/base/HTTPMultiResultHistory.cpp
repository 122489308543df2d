/*
 * Builds the result history of a multi-session HTTP client or server from one template,
 * instantiated once per owner kind, which binds that owner's history command. The public Create
 * overloads pick the instantiation and hand it back as the abstract base, owned by the caller.
 * Because the constructor fetches once, a history that exists always holds the samples of its
 * first fetch.
 */
#include "flumen/api/HTTPMultiResultHistory.h"

#include "flumen/communication/HTTPMultiCommands.h"
#include "flumen/api/HTTPMultiClient.h"
#include "flumen/api/HTTPMultiServer.h"
#include "flumen/api/ResultHistoryImpl.h"

namespace API {

namespace {

namespace CH = Corvane::Communication::HTTP;

// The history of one owner kind: its command is the owner's, and so is its
// batched refresh. The owner keeps the sampling settings.
template <class Owner, class Cmd>
class HTTPMultiResultHistoryOf final
    : public ResultHistoryImpl<HTTPMultiResultHistoryOf<Owner, Cmd>, Cmd, HTTPMultiResultData, NoSampling,
                               IntervalLatest::Newest, HTTPMultiResultHistory> {
    using Base = ResultHistoryImpl<HTTPMultiResultHistoryOf<Owner, Cmd>, Cmd, HTTPMultiResultData, NoSampling,
                                   IntervalLatest::Newest, HTTPMultiResultHistory>;

public:
    // The owner's client and remote id address every command to that owner. The options name the
    // refresh time stamp "RefreshTimestamp" and mark it as decimal.
    HTTPMultiResultHistoryOf(Owner& owner, const char* logName)
        : Base(owner, "HTTPMultiResultHistory", owner.getClient(), owner.getRemoteId(), logName,
               {.refreshTimestamp = "RefreshTimestamp", .timestampInDecimal = true}) {
        // Fetching inside the constructor means a failing fetch escapes before Create returns, so
        // no object is handed out.
        this->RefreshImpl();
    }

    void Clear() noexcept override { Base::Clear(); }
};

using HTTPMultiResultHistory_Client = HTTPMultiResultHistoryOf<HTTPMultiClient, CH::MultiClient::GetHistory>;
using HTTPMultiResultHistory_Server = HTTPMultiResultHistoryOf<HTTPMultiServer, CH::MultiServer::GetHistory>;

}  // namespace

HTTPMultiResultHistory* HTTPMultiResultHistory::Create(HTTPMultiClient& client) {
    return new HTTPMultiResultHistory_Client(client, "HTTPMultiClient History");
}

HTTPMultiResultHistory* HTTPMultiResultHistory::Create(HTTPMultiServer& server) {
    return new HTTPMultiResultHistory_Server(server, "HTTPMultiServer History");
}

HTTPMultiResultHistory::HTTPMultiResultHistory(AbstractObject& owner, const std::string& metaDataName)
    : AbstractRefreshableResult(owner, metaDataName) {}

HTTPMultiResultHistory::~HTTPMultiResultHistory() = default;

}  // namespace API
