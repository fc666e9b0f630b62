#pragma once
// Format blocks built and read byte by byte, little-endian as stored, and
// libavcodec's error codes as text for the encoders' messages.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

template <typename T>
void PutLE(std::vector<BYTE>& out, size_t at, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i) out[at + i] = BYTE(uint64_t(value) >> (8 * i));
}

inline uint32_t GetLE(const BYTE* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(p[i]) << (8 * i);
    return v;
}

CString CodecErrorText(int code);
