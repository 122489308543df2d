/*
 * Wraps one received RTCP report. The constructor copies the record and makes a receiver-details
 * child for each block, in the record's order; Initialize registers the sender figures and source
 * description items as attributes. Getters return the copied fields as stored, so the object never
 * changes after construction.
 */
#include "flumen/api/RTCPInboundResult.h"

#include "flumen/api/DataSize.h"
#include "flumen/api/RTCPInboundReceiverDetails.h"
#include "flumen/api/RTCPSessionInfo.h"

namespace API {

RTCPInboundResult::RTCPInboundResult(RTCPSessionInfo& info, const Record& record)
    : AbstractObject(info, "InboundResult"), info_(info), record_(record) {
    // record_ is declared before receivers_ and so is built first, which means the loop reads this
    // object's copy. Children exist before Initialize runs, and a report with no blocks gives
    // none.
    for (const auto& block : record_.receivers) receivers_.Add(new RTCPInboundReceiverDetails(*this, block));
}

RTCPInboundResult::~RTCPInboundResult() = default;

bool RTCPInboundResult::Initialize() {
    // Each attribute name is its getter's name without Get, except that the octet count is
    // registered separately below.
    RegisterAttribute("SSRC", &RTCPInboundResult::SSRCGet);
    RegisterAttribute("PacketsReceived", &RTCPInboundResult::PacketsReceivedGet);
    RegisterAttribute("RemotePacketsSent", &RTCPInboundResult::RemotePacketsSentGet);
    // Shown through DataSize, so the attribute text is a formatted data size while
    // RemoteOctetsSentGet keeps the raw integer.
    RegisterAttributeImpl("RemoteOctetsSent", [this] {
        return ToStringImpl(DataSize(RemoteOctetsSentGet()), Identity<DataSize>{});
    });
    RegisterAttribute("LastSenderReport", &RTCPInboundResult::LastSenderReportGet);
    // Timeval seconds and microseconds are two attributes read from separate record fields;
    // nothing combines them.
    RegisterAttribute("LastSenderReportTimevalSec", &RTCPInboundResult::LastSenderReportTimevalSecGet);
    RegisterAttribute("LastSenderReportTimevalUsec", &RTCPInboundResult::LastSenderReportTimevalUsecGet);
    RegisterAttribute("RemoteCName", &RTCPInboundResult::RemoteCNameGet);
    RegisterAttribute("RemoteName", &RTCPInboundResult::RemoteNameGet);
    RegisterAttribute("RemoteEmail", &RTCPInboundResult::RemoteEmailGet);
    RegisterAttribute("RemotePhone", &RTCPInboundResult::RemotePhoneGet);
    RegisterAttribute("RemoteLocation", &RTCPInboundResult::RemoteLocationGet);
    RegisterAttribute("RemoteTool", &RTCPInboundResult::RemoteToolGet);
    RegisterAttribute("RemoteNote", &RTCPInboundResult::RemoteNoteGet);
    RegisterAttribute("RemotePriv", &RTCPInboundResult::RemotePrivGet);
    RegisterAttribute("RemoteRtpTimeStampIncrement", &RTCPInboundResult::RemoteRtpTimeStampIncrementGet);
    return AbstractObject::Initialize();
}

bool RTCPInboundResult::Finalize() { return AbstractObject::Finalize(); }

std::int64_t RTCPInboundResult::SSRCGet() const { return record_.ssrc; }
std::int64_t RTCPInboundResult::PacketsReceivedGet() const { return record_.packetsReceived; }
std::int64_t RTCPInboundResult::RemotePacketsSentGet() const { return record_.remotePacketsSent; }
std::int64_t RTCPInboundResult::RemoteOctetsSentGet() const { return record_.remoteOctetsSent; }
std::int64_t RTCPInboundResult::LastSenderReportGet() const { return record_.lastSenderReport; }
std::int64_t RTCPInboundResult::LastSenderReportTimevalSecGet() const { return record_.lastSenderReportTimevalSec; }
std::int64_t RTCPInboundResult::LastSenderReportTimevalUsecGet() const { return record_.lastSenderReportTimevalUsec; }
// The only figure of the report that is neither an integer nor a string.
double RTCPInboundResult::RemoteRtpTimeStampIncrementGet() const { return record_.remoteRtpTimeStampIncrement; }
std::string RTCPInboundResult::RemoteCNameGet() const { return record_.cname; }
std::string RTCPInboundResult::RemoteNameGet() const { return record_.name; }
std::string RTCPInboundResult::RemoteEmailGet() const { return record_.email; }
std::string RTCPInboundResult::RemotePhoneGet() const { return record_.phone; }
std::string RTCPInboundResult::RemoteLocationGet() const { return record_.location; }
std::string RTCPInboundResult::RemoteToolGet() const { return record_.tool; }
std::string RTCPInboundResult::RemoteNoteGet() const { return record_.note; }
std::string RTCPInboundResult::RemotePrivGet() const { return record_.priv; }

// Pointers to the children built in the constructor, in the record's block order; the same list on
// every call.
std::vector<RTCPInboundReceiverDetails*> RTCPInboundResult::ReceiverDetailsGet() const { return receivers_.Get(); }

}  // namespace API
