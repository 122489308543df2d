// One frame of a transmit stream: the bytes of an Ethernet frame without its
// frame check sequence, and four switches that let the server fill in the
// layer 3 and layer 4 checksum and length fields. Created only by its stream,
// which owns it; destroying it destroys the frame on the server.
//
// Setters send first and store only what the server accepted; getters answer
// from the cache.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class FrameFieldModifier;
class FrameFieldModifierIncremental;
class FrameFieldModifierRandom;
class FrameResultHistory;
class FrameResultSnapshot;
class FrameSizeModifier;
class FrameSizeModifierGrowing;
class FrameSizeModifierRandom;
class FrameTagTx;
class Stream;

class Frame : public AbstractObject, public Corvane::RPC::ClientObject<Frame>, public proxy::Proxiable<Frame> {
public:
    // Sends "Frame.Create" with the stream's id, then reads each automatic
    // switch whose getter the server lists (the others stay off). When a read
    // fails, the new frame is destroyed on the server and the error passes on.
    explicit Frame(Stream& stream);
    ~Frame() override;

    // Registers "Contents" and the four "Enable..." attributes.
    bool Initialize() override;
    // Releases the result objects, then sends "Frame.Destroy" without
    // waiting; never fails.
    bool Finalize() override;

    // Hex text (blanks, tabs and "0x" ignored, digits of either case) to the
    // frame's bytes: a text that is no hex raises ConfigError and sends
    // nothing; what the server refuses leaves the previous bytes.
    void BytesSet(const std::string& text);
    // Two lower-case hex digits per byte; a new frame holds 60 zero bytes.
    std::string BytesGet() const;

    // Each switch has two setter and two getter names.
    void L3AutoChecksumEnable(bool enable);
    void SetL3AutoChecksum(bool enable) { L3AutoChecksumEnable(enable); }
    bool L3AutoChecksumGet() const;
    bool IsL3AutoChecksumEnabled() const { return L3AutoChecksumGet(); }
    void L3AutoLengthEnable(bool enable);
    void SetL3AutoLength(bool enable) { L3AutoLengthEnable(enable); }
    bool L3AutoLengthGet() const;
    bool IsL3AutoLengthEnabled() const { return L3AutoLengthGet(); }
    void L4AutoChecksumEnable(bool enable);
    void SetL4AutoChecksum(bool enable) { L4AutoChecksumEnable(enable); }
    bool L4AutoChecksumGet() const;
    bool IsL4AutoChecksumEnabled() const { return L4AutoChecksumGet(); }
    void L4AutoLengthEnable(bool enable);
    void SetL4AutoLength(bool enable) { L4AutoLengthEnable(enable); }
    bool L4AutoLengthGet() const;
    bool IsL4AutoLengthEnabled() const { return L4AutoLengthGet(); }

    // The time-stamp and the sequence-number tag, each made on first call
    // (switched off on the server then) and kept.
    FrameTagTx* FrameTagTimeGet();
    FrameTagTx* FrameTagSequenceGet();

    // A frame holds at most one field modifier: adding a second one, of
    // either kind, raises UnsupportedConfig "Multiple Frame Field Modifiers"
    // and sends nothing.
    FrameFieldModifierIncremental* ModifierFieldIncrementalAdd();
    FrameFieldModifierRandom* ModifierFieldRandomAdd();
    // The field modifier when it is of that kind: zero or one element.
    std::vector<FrameFieldModifierIncremental*> ModifierFieldIncrementalGet() const;
    std::vector<FrameFieldModifierRandom*> ModifierFieldRandomGet() const;
    // Destroy the frame's field modifier, whichever it is: `modifier` is not
    // compared with it. Nothing happens when there is none.
    void ModifierFieldIncrementalDestroy(FrameFieldModifierIncremental& modifier);
    void ModifierFieldRandomDestroy(FrameFieldModifierRandom& modifier);
    // The field modifier, null when there is none.
    template <class T>
    T* ModifierFieldGet() const;

    // A new size modifier with its defaults sent, replacing the frame's size
    // modifier of either kind (for which nothing is sent); when making the new
    // one fails, the old one stays, its values unknown if the defaults' request
    // went out (ModifierSlot.h).
    FrameSizeModifierGrowing* ModifierSizeGrowingSet();
    FrameSizeModifierRandom* ModifierSizeRandomSet();
    // The size modifier (of that kind), null when there is none.
    FrameSizeModifier* ModifierSizeGet() const;
    FrameSizeModifierGrowing* ModifierSizeGrowingGet() const;
    FrameSizeModifierRandom* ModifierSizeRandomGet() const;
    // Drop the frame's size modifier, whichever it is (the server keeps the
    // sizes last sent): `modifier` is not compared with it.
    void ModifierSizeGrowingDestroy(FrameSizeModifierGrowing& modifier);
    void ModifierSizeRandomDestroy(FrameSizeModifierRandom& modifier);

    // Zeroes the frame's transmit counters on the server, then empties the
    // local history and snapshot (those that exist) and the size modifier's
    // counts; makes no result object.
    void ResultClear();
    // Made on first use (one fetch) and kept; a failed first fetch keeps
    // none, and the next call tries again.
    FrameResultSnapshot* ResultGet();
    FrameResultHistory* ResultHistoryGet();

    Stream* StreamGet();
    const Stream* StreamGet() const;

private:
    template <class T>
    T* AddFieldModifier();
    template <class T>
    T* SetSizeModifier();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
