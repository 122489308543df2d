/*
 * A stream modifier proxy that sends a variance to the server through the stream and keeps the
 * last variance the server accepted. Construction already sends the default variance, so making
 * one contacts the server.
 */
#include "flumen/api/NormalDistributionTimingModifier.h"

#include "flumen/communication/StreamModifierCommands.h"
#include "flumen/api/Stream.h"

namespace API {

NormalDistributionTimingModifier::NormalDistributionTimingModifier(Stream& stream)
    : AbstractModifier(stream, "NormalDistributionTimingModifier", ModifierType::NormalDistributionTiming) {
    // Sent during construction, so the kept variance is the default only once the server has taken
    // it.
    VarianceSet(kDefaultVariance);
}

NormalDistributionTimingModifier::~NormalDistributionTimingModifier() = default;

bool NormalDistributionTimingModifier::Initialize() {
    RegisterAttribute("Variance", &NormalDistributionTimingModifier::VarianceGet);
    return AbstractModifier::Initialize();
}

bool NormalDistributionTimingModifier::Finalize() { return AbstractModifier::Finalize(); }

void NormalDistributionTimingModifier::VarianceSet(std::int64_t variance) {
    Detail::SendChanging(
        [&] { GetFlumenStream()->send<Corvane::Communication::Stream::SetNormalDistributionModifier>(variance); },
        variance_);
    // Runs only after SendChanging returns, so the kept value follows the send rather than going
    // ahead of it.
    variance_.Keep(variance);
}

}  // namespace API
