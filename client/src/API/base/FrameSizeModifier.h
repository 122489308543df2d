// A size modifier makes the server vary the length of one frame as it sends
// it. It has no server object of its own: every change sends the whole setting
// to the frame. Both sizes are checked first: at least 60 bytes and at most
// the port's largest frame (asked anew for each check). It owns the counts of
// the sizes sent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flumen/api/FlumenObject.h"

namespace API {

class Frame;
class FrameSizeModifierResultSnapshot;

class FrameSizeModifier : public AbstractObject {
public:
    static constexpr std::int64_t kMinimumSize = 60;
    static constexpr std::int64_t kDefaultMaximum = 1514;

    ~FrameSizeModifier() override;

    bool Initialize() override;
    // Drops the result snapshot; sends nothing.
    bool Finalize() override;

    Frame* FrameGet() { return &frame_; }
    const Frame* FrameGet() const { return &frame_; }

    // Below 60: FrameTooSmall; above the port's largest frame:
    // FrameSizeExceedsMDL (one "Port.GetMaximumMDL").
    void checkSize(std::int64_t size) const;

    // Made on first call (one fetch) and kept.
    FrameSizeModifierResultSnapshot* ResultGet();
    // Empties the snapshot if there is one; sends nothing.
    void ResultClear();

    // Every value unknown, last asked for as it was: the frame's replacement
    // of this modifier did not complete, so the server may hold the new
    // one's. Any of its setters is then accepted and sends this kind again.
    virtual void ForgetValues() = 0;

protected:
    FrameSizeModifier(Frame& frame, const std::string& metaDataName);

private:
    struct Impl;
    Frame& frame_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
