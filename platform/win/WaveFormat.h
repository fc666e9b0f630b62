#pragma once
// The sound format record, stored exactly as in sound files and media types.
#include <cstddef>

#include "platform/win/WinTypes.h"

constexpr WORD WAVE_FORMAT_PCM = 1;

#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    // Bytes of format-specific data that follow the record; 0 for PCM.
    WORD cbSize;
};
#pragma pack(pop)

static_assert(sizeof(WAVEFORMATEX) == 18);
static_assert(offsetof(WAVEFORMATEX, nSamplesPerSec) == 4 && offsetof(WAVEFORMATEX, nBlockAlign) == 12 &&
              offsetof(WAVEFORMATEX, cbSize) == 16);

// The record of plain PCM: whole samples of `bits` in `channels`, `rate` a second.
constexpr WAVEFORMATEX PcmFormat(DWORD rate, WORD channels, WORD bits)
{
    const WORD align = WORD(channels * bits / 8);
    return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}
