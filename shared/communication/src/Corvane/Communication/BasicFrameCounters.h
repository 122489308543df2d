// The counters that every frame-based result family starts with.
#pragma once

#define FLUMEN_BASIC_FRAME_COUNTERS(X) \
    X(PacketCount, 100)                \
    X(ByteCount, 110)                  \
    X(Timestamp, 120)                  \
    X(TimestampFirst, 130)             \
    X(TimestampLast, 140)              \
    X(FramesizeMinimum, 150)           \
    X(FramesizeMaximum, 160)
