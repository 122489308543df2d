#include "MultipleBurstModifier.h"

#include "Corvane/Communication/StreamModifierCommands.h"
#include "Duration.h"
#include "Stream.h"

namespace API {

MultipleBurstModifier::MultipleBurstModifier(Stream& stream)
    : AbstractModifier(stream, "MultipleBurstModifier", ModifierType::MultiBurst) {
    Commit(kDefaultInterBurstGap, kDefaultBurstSize);
}

MultipleBurstModifier::~MultipleBurstModifier() = default;

bool MultipleBurstModifier::Initialize() {
    RegisterAttribute("BurstSize", &MultipleBurstModifier::BurstSizeGet);
    RegisterAttributeImpl("InterBurstGap", [this] {
        return MetaData::ToStringImpl(Duration(interBurstGap_.Get()), MetaData::Identity<Duration>{});
    });
    return AbstractModifier::Initialize();
}

bool MultipleBurstModifier::Finalize() { return AbstractModifier::Finalize(); }

void MultipleBurstModifier::Commit(std::int64_t gap, std::int64_t size) {
    GetFlumenStream()->send<Corvane::Communication::Stream::SetMultipleBurstModifier>(gap, size);
    interBurstGap_.Keep(gap);
    burstSize_.Keep(size);
}

}  // namespace API
