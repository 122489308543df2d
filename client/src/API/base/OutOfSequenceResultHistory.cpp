#include "OutOfSequenceResultHistory.h"

#include "OutOfSequence.h"

namespace API {

OutOfSequenceResultHistory::OutOfSequenceResultHistory(OutOfSequence& analyser)
    : ResultHistoryImpl(analyser, "OutOfSequenceBasicResultHistory", analyser.getClient(), analyser.getRemoteId(),
                        "OutOfSequence History") {
    RefreshImpl();
}

}  // namespace API
