// A field modifier makes the server rewrite one numeric field of a frame
// (offset and length in bytes) as the frame is sent. It is a server object of
// its own, created on the frame; its settings are read from the server when it
// is made and after every change of the value range (the server may move the
// other values of the range), and otherwise follow the accepted setters.
// The values are passed through unchecked: the server judges them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flumen/api/FlumenObject.h"

namespace API {

class Frame;

class FrameFieldModifier : public AbstractObject {
public:
    ~FrameFieldModifier() override;

    bool Initialize() override;
    // Sends "FrameModifier.DestroyFieldModifier" without waiting.
    bool Finalize() override;

    Frame* FrameGet() { return &frame_; }

    virtual std::int32_t OffsetGet() const = 0;
    virtual void OffsetSet(std::int32_t offset) = 0;
    virtual std::int32_t LengthGet() const = 0;
    virtual void LengthSet(std::int32_t length) = 0;

protected:
    enum class Kind { Incremental, Random };
    struct Settings {
        std::int32_t offset = 0;
        std::int32_t length = 0;
        std::int64_t initialValue = 0;
        std::int64_t minimum = 0;
        std::int64_t maximum = 0;
        std::int64_t step = 0;
    };

    // Probes the kind's add command (UnsupportedFeature "Frame Field
    // Modifiers" when the server lacks it), adds the modifier and reads every
    // setting back; when a read fails the new server object is destroyed.
    FrameFieldModifier(Frame& frame, const std::string& metaDataName, Kind kind);

    const Settings& SettingsGet() const;
    void SetOffset(std::int32_t offset);
    void SetLength(std::int32_t length);
    void SetStep(std::int64_t step);
    // Each sends its value, then reads back the value range.
    void SetInitialValue(std::int64_t value);
    void SetMinimum(std::int64_t value);
    void SetMaximum(std::int64_t value);
    // The attributes of the settings the kind has.
    void RegisterSettingAttributes();

private:
    struct Remote;
    void ReadRange();

    Frame& frame_;
    const Kind kind_;
    std::unique_ptr<Remote> remote_;
};

}  // namespace API
