/*
 * The client's server object is created in the constructor; Initialize then builds the PPP link on
 * top of it, and the Impl holds the cached service name and session id and the one start that
 * StartAsync may leave parked for Start to collect.
 */
#include "flumen/api/PPPoEClient.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/PPPoECommands.h"
#include "flumen/api/EnumConversion.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/PPPProtocol.h"
#include "flumen/api/ParkedRequests.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

namespace CC = Corvane::Communication;

namespace {

// Maps each of the enumerators 0 to 4 to its text.
constexpr Detail::EnumText<PPPoEStatus> kStatuses[] = {
    {PPPoEStatus_Initial, "Initial"},
    {PPPoEStatus_Discovering, "Discovering"},
    {PPPoEStatus_Requesting, "Requesting"},
    {PPPoEStatus_SessionActive, "SessionActive"},
    {PPPoEStatus_Terminated, "Terminated"},
};

}  // namespace

std::string ConvertPPPoEStatusToString(PPPoEStatus status) {
    return Detail::EnumToText<PPPoEStatus>(kStatuses, status);
}

std::ostream& operator<<(std::ostream& os, PPPoEStatus status) { return os << ConvertPPPoEStatusToString(status); }

struct PPPoEClient::Impl {
    explicit Impl(FlumenPort& port) : port(port) {}

    // Members are released from the last: the service name, the parked start,
    // then the PPP link with everything under it.
    FlumenPort& port;
    // Empty until Initialize makes the link, so PppGet returns null before then.
    std::optional<ChildObject<PPPProtocol>> ppp;
    Detail::ParkedRequest<std::int32_t> start;
    // Starts at 0 and changes only on a successful Start.
    Detail::KeptSetting<int> sessionId{0};
    Detail::KeptSetting<std::string> serviceName;
};

PPPoEClient::PPPoEClient(FlumenPort& port)
    : Layer25Configuration(port, "PPPoEClient"),
      Corvane::RPC::ClientObject<PPPoEClient>(port.getClient(), port.send<CC::PPPoE::Client::Create>()),
      impl_(std::make_unique<Impl>(port)) {}

PPPoEClient::~PPPoEClient() = default;

bool PPPoEClient::Initialize() {
    RegisterAttribute("ServiceName", &PPPoEClient::ServiceNameGet);
    RegisterAttribute("Status", &PPPoEClient::StatusGet);
    // Made after the attributes and before the base initializes; the link sends with this client's
    // remote id, which the constructor has already obtained.
    impl_->ppp.emplace(new PPPProtocol(*this));
    return Layer25Configuration::Initialize();
}

bool PPPoEClient::Finalize() {
    // Destroying the Impl releases its members in reverse order, so the parked start goes before
    // the PPP link.
    impl_.reset();
    return Layer25Configuration::Finalize();
}

void PPPoEClient::ServiceNameSet(const std::string& name) {
    impl_->serviceName.Set<CC::PPPoE::Client::SetServiceName>(*this, name);
}

std::string PPPoEClient::ServiceNameGet() const { return impl_->serviceName.Get(); }

PPPoEStatus PPPoEClient::StatusGet() const {
    const CC::PPPoE::Client::Status status = send<CC::PPPoE::Client::GetStatus>();
    // Compared as unsigned so that negative codes fail too: -1 becomes 0xFFFFFFFF, which is above
    // 4.
    if (static_cast<std::uint32_t>(status) > static_cast<std::uint32_t>(PPPoEStatus_Terminated))
        throw InvalidEnumerator(status);
    return static_cast<PPPoEStatus>(status);
}

int PPPoEClient::SessionIdGet() const { return impl_->sessionId.Get(); }

int PPPoEClient::Start() {
    // Parks a start unless one already is, so Start always has one to collect, whether it came
    // from an earlier StartAsync or from this call.
    StartAsync();
    // Collect waits for the parked reply; SendChanging ties that wait to sessionId, and Keep
    // stores the id only when no error came out.
    const int id = Detail::SendChanging(
        [this] { return impl_->start.Collect([this] { return send<CC::PPPoE::Client::Start>(); }); }, impl_->sessionId);
    impl_->sessionId.Keep(id);
    return id;
}

void PPPoEClient::StartAsync() {
    impl_->start.Park([this] { return send_async<CC::PPPoE::Client::Start>(); });
}

// Sends only; neither the cached session id nor the PPP link changes here.
void PPPoEClient::Terminate() { send<CC::PPPoE::Client::Terminate>(); }

PPPProtocol* PPPoEClient::PppGet() { return impl_->ppp ? impl_->ppp->Get() : nullptr; }

FlumenServer* PPPoEClient::ServerGet() { return PortGet().ServerGet(); }

Schedule* PPPoEClient::createSchedule(const std::type_info&) { throw PrivateExceptions::NotImplemented(); }

}  // namespace API
