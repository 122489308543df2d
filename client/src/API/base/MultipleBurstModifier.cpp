/*
 * Keeps the burst size and the inter-burst gap together and sends both in one stream command
 * whenever either changes. It sends them first from the constructor, and exposes them as
 * attributes.
 */
#include "flumen/api/MultipleBurstModifier.h"

#include "flumen/communication/StreamModifierCommands.h"
#include "flumen/api/Duration.h"
#include "flumen/api/Stream.h"

namespace API {

MultipleBurstModifier::MultipleBurstModifier(Stream& stream)
    : AbstractModifier(stream, "MultipleBurstModifier", ModifierType::MultiBurst) {
    // Sends the defaults, so the server's timing matches the getters from the start.
    Send(values_.All());
}

MultipleBurstModifier::~MultipleBurstModifier() = default;

bool MultipleBurstModifier::Initialize() {
    RegisterAttribute("BurstSize", &MultipleBurstModifier::BurstSizeGet);
    // The gap shows as a Duration text rather than bare nanoseconds.
    RegisterAttributeImpl("InterBurstGap", [this] {
        return MetaData::ToStringImpl(Duration(InterBurstGapGet()), MetaData::Identity<Duration>{});
    });
    return AbstractModifier::Initialize();
}

bool MultipleBurstModifier::Finalize() { return AbstractModifier::Finalize(); }

void MultipleBurstModifier::Set(Value which, std::int64_t value) {
    // The callback gets both values. With the defaults, BurstSizeSet(50) sends the gap 1000000000
    // and the size 50.
    values_.Set(which, value, [this](const Values& values) { Send(values); });
}

void MultipleBurstModifier::Send(const Values& values) {
    Detail::SendChanging([&] {
        // The gap goes first and the size second, in that argument order.
        GetFlumenStream()->send<Corvane::Communication::Stream::SetMultipleBurstModifier>(values[kGap], values[kSize]);
    });
}

}  // namespace API
