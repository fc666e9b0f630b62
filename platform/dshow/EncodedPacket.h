#pragma once
// One unit of compressed data as an encoder hands it on.
#include <cstdint>
#include <functional>

#include "platform/win/WinTypes.h"

struct EncodedPacket {
    const BYTE* data;
    int size;
    bool keyFrame;
    int64_t position;  // frames (video) or samples (sound) from the start
    int64_t duration;  // in the same units
};

// Takes one packet; false stops the encoder (the stream cannot go on).
using PacketSink = std::function<bool(const EncodedPacket&)>;
