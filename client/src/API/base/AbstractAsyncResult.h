// A pending batch refresh: the requests are on the wire; accepting waits for
// the answers and stores them in their result objects.
#pragma once

namespace API {

class AbstractAsyncResult {
public:
    virtual ~AbstractAsyncResult() = default;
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
