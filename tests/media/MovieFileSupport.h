#pragma once
// Test movies: frames that carry their number in large blocks, sound that changes
// every byte, and a movie file read back through FFmpeg's own API.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/WaveFormat.h"
#include "platform/win/WinTypes.h"

namespace moviefile {

// Bytes of one DIB row of that depth.
int Stride(int width, int bits);
// Frame `n` as a bottom-up DIB of `bits`: the upper half shows n's low 8 bits as
// eight columns (black or white), the lower half a pattern that changes every pixel.
std::vector<BYTE> MakeFrame(int n, int width, int height, int bits);
// The grey ramp palette of the 8-bit frames, as the writer takes it (red, green, blue, 0).
std::vector<RGBQUAD> GreyPalette();
// The number a frame shows, from a bottom-up BGR24 picture.
int ReadNumber(const std::vector<BYTE>& bgr, int width, int height);

WAVEFORMATEX Pcm(DWORD rate, WORD channels, WORD bits);
std::vector<BYTE> MakeSound(size_t bytes, uint32_t seed);

struct Movie {
    bool opened = false;
    std::string videoCodec;
    int width = 0, height = 0;
    double rate = 0;
    std::vector<std::vector<BYTE>> frames;   // decoded, as bottom-up BGR24 rows
    std::vector<std::vector<BYTE>> packets;  // the video stream's stored frames
    std::string audioCodec;
    int sampleRate = 0, channels = 0;
    std::vector<BYTE> audioPackets;  // the sound stream's stored bytes
    int64_t audioSamples = 0;        // decoded
    bool audioHeard = false;         // some decoded sample is not silent
};

Movie ReadMovie(const std::string& path);

}  // namespace moviefile
