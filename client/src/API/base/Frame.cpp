#include "Frame.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "ChildObject.h"
#include "Corvane/Communication/FrameCommands.h"
#include "ExceptionTree.h"
#include "FrameResultHistory.h"
#include "FrameResultSnapshot.h"
#include "Stream.h"
#include "Utils.h"

namespace API {

namespace CF = Corvane::Communication::Frame;

namespace {

// The automatic switches, in the order they are read at creation.
enum Switch { L3Checksum, L3Length, L4Checksum, L4Length, kSwitches };

constexpr std::size_t kInitialSize = 60;

// The bytes of a hex text; a text that is no hex becomes the API's ConfigError.
std::vector<std::uint8_t> ConvertHexText(const std::string& text) {
    try {
        std::uint8_t* array = nullptr;
        const std::int32_t count = ConvertStringToByteString(text, &array);
        std::unique_ptr<std::uint8_t[]> owned(array);
        return std::vector<std::uint8_t>(array, array + count);
    } catch (const std::invalid_argument& e) {
        throw PrivateExceptions::InvalidArgumentException(e.what());
    } catch (const std::out_of_range& e) {
        throw PrivateExceptions::OutOfRange(e.what());
    } catch (const std::length_error& e) {
        throw PrivateExceptions::OutOfRange(e.what());
    }
}

}  // namespace

struct Frame::Impl {
    explicit Impl(Stream& stream) : stream(stream) {}

    template <class SetCommand>
    void Set(Frame& frame, Switch which, bool enable) {
        frame.send<SetCommand>(enable);
        switches[which] = enable;
    }

    Stream& stream;
    bool switches[kSwitches] = {};
    std::vector<std::uint8_t> content = std::vector<std::uint8_t>(kInitialSize, 0);
    // Released snapshot first: its record may have come from the history.
    std::optional<ChildObject<FrameResultHistory>> resultHistory;
    std::optional<ChildObject<FrameResultSnapshot>> resultSnapshot;

    void ReleaseResults() noexcept {
        resultSnapshot.reset();
        resultHistory.reset();
    }
};

Frame::Frame(Stream& stream)
    : AbstractObject(stream, "Frame"),
      Corvane::RPC::ClientObject<Frame>(stream.getClient(), stream.send<CF::Create>()) {
    try {
        impl_ = std::make_unique<Impl>(stream);
        auto read = [this](Switch which, auto command) {
            using Get = decltype(command);
            if (getClient().hasCommandImpl(Corvane::Communication::WireName<Get>()))
                impl_->switches[which] = send<Get>();
        };
        read(L3Checksum, CF::GetL3AutoChecksumEnabled{});
        read(L3Length, CF::GetL3AutoLengthEnabled{});
        read(L4Checksum, CF::GetL4AutoChecksumEnabled{});
        read(L4Length, CF::GetL4AutoLengthEnabled{});
    } catch (...) {
        // The remote frame exists already: it must not outlive its failed proxy.
        getClient().send_no_return<CF::Destroy>(getRemoteId());
        throw;
    }
}

Frame::~Frame() = default;

bool Frame::Initialize() {
    RegisterAttribute("Contents", &Frame::BytesGet);
    RegisterAttributeImpl("EnableL3AutoChecksum", [this] { return std::string(L3AutoChecksumGet() ? "1" : "0"); });
    RegisterAttributeImpl("EnableL3AutoLength", [this] { return std::string(L3AutoLengthGet() ? "1" : "0"); });
    RegisterAttributeImpl("EnableL4AutoChecksum", [this] { return std::string(L4AutoChecksumGet() ? "1" : "0"); });
    RegisterAttributeImpl("EnableL4AutoLength", [this] { return std::string(L4AutoLengthGet() ? "1" : "0"); });
    return AbstractObject::Initialize();
}

bool Frame::Finalize() {
    if (impl_) impl_->ReleaseResults();
    getClient().send_no_return<CF::Destroy>(getRemoteId());
    return AbstractObject::Finalize();
}

void Frame::BytesSet(const std::string& text) {
    std::vector<std::uint8_t> bytes = ConvertHexText(text);
    send<CF::SetBytes>(bytes);
    impl_->content = std::move(bytes);
}

std::string Frame::BytesGet() const { return ToHexString(impl_->content); }

void Frame::L3AutoChecksumEnable(bool enable) { impl_->Set<CF::SetL3AutoChecksumEnabled>(*this, L3Checksum, enable); }
bool Frame::L3AutoChecksumGet() const { return impl_->switches[L3Checksum]; }
void Frame::L3AutoLengthEnable(bool enable) { impl_->Set<CF::SetL3AutoLengthEnabled>(*this, L3Length, enable); }
bool Frame::L3AutoLengthGet() const { return impl_->switches[L3Length]; }
void Frame::L4AutoChecksumEnable(bool enable) { impl_->Set<CF::SetL4AutoChecksumEnabled>(*this, L4Checksum, enable); }
bool Frame::L4AutoChecksumGet() const { return impl_->switches[L4Checksum]; }
void Frame::L4AutoLengthEnable(bool enable) { impl_->Set<CF::SetL4AutoLengthEnabled>(*this, L4Length, enable); }
bool Frame::L4AutoLengthGet() const { return impl_->switches[L4Length]; }

void Frame::ResultClear() {
    send<CF::ClearCounters>();
    if (impl_->resultHistory) (*impl_->resultHistory)->Clear();
    if (impl_->resultSnapshot) (*impl_->resultSnapshot)->Clear();
}

FrameResultSnapshot* Frame::ResultGet() {
    if (!impl_->resultSnapshot) impl_->resultSnapshot.emplace(new FrameResultSnapshot(*this));
    return impl_->resultSnapshot->Get();
}

FrameResultHistory* Frame::ResultHistoryGet() {
    if (!impl_->resultHistory) impl_->resultHistory.emplace(new FrameResultHistory(*this));
    return impl_->resultHistory->Get();
}

Stream* Frame::StreamGet() { return &impl_->stream; }
const Stream* Frame::StreamGet() const { return &impl_->stream; }

}  // namespace API
