// The base of a stream's modifiers: the timing modifiers (bursts, normally
// distributed gaps) and the size modifiers (growing, random sizes). A stream
// modifier has no server object of its own: it configures the stream, or the
// stream's frames, and keeps what the server accepted.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/api/FlumenObject.h"

namespace API {

class Stream;

enum class ModifierType : std::int32_t { GrowingSize = 0, RandomSize = 1, MultiBurst = 2, NormalDistributionTiming = 3 };

class AbstractModifier : public AbstractObject {
public:
    AbstractModifier(Stream& stream, const std::string& metaDataName, ModifierType type);
    ~AbstractModifier() override;

    bool Initialize() override;
    bool Finalize() override;

    Stream* GetFlumenStream() { return &stream_; }
    const Stream* GetFlumenStream() const { return &stream_; }
    ModifierType ModifierTypeGet() const { return type_; }

    // Every value unknown, last asked for as it was: the stream's replacement
    // of this modifier did not complete, so the server (or some of the
    // frames) may hold the new one's. Any of its setters is then accepted and
    // sends this modifier's kind again.
    virtual void ForgetValues() = 0;

private:
    Stream& stream_;
    const ModifierType type_;
};

}  // namespace API
