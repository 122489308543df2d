// A pending batch refresh: the requests are on the wire; accepting waits for
// the answers and stores them in their result objects. A caller that must
// apply all or nothing waits for every answer first.
#pragma once

namespace API {

class AbstractAsyncResult {
public:
    virtual ~AbstractAsyncResult() = default;
    // Waits for the answer without applying it; a wait that the process's wait
    // hook stops abandons the request and throws.
    virtual void WaitForReply() {}
    // Gives up the request: its answer is dropped when it comes.
    virtual void Abandon() noexcept {}
    // Waits for the answer and applies it; raises the error of a failed request.
    virtual void AcceptResults() = 0;
};

namespace Detail {

// Nothing pending: the results were refreshed one by one already.
class AsyncNoResult : public AbstractAsyncResult {
public:
    void AcceptResults() override {}
};

}  // namespace Detail
}  // namespace API
