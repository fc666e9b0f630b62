#pragma once
// How a movie is written: the compressor by its friendly name, frame rate, bit depth
// and the compression options. Projects, presets and the preview settings store the
// record as 184 bytes, little-endian, laid out as the fields below.
#include <cstddef>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

struct CompressionSettings {
    static constexpr size_t kStoredSize = 184;
    static constexpr size_t kNameSize = 128;

    // The compressor's friendly name, NUL-terminated when shorter than the field;
    // a name read from a file may fill all 128 bytes unterminated.
    char name[kNameSize] = {};
    double frameRate = 0.0;          // frames per second
    LONG bitDepth = 0;               // 8, 16 or 24 bits a pixel
    // The compression options block. In a sound record the first word (fccType) is
    // the with-sound flag.
    DWORD fccType = 0;
    DWORD fccHandler = 0;            // the codec's four-character code
    DWORD dwKeyFrameEvery = 0;
    DWORD dwQuality = 0;             // 0 ... 10000
    DWORD dwBytesPerSecond = 0;
    DWORD dwFlags = 0;               // 1 interleave, 2 data rate, 4 key frames, 8 valid
    // Stand in for pointers the record once carried: stored as 0, ignored when read.
    DWORD lpFormat = 0;
    DWORD cbFormat = 0;
    DWORD lpParms = 0;
    DWORD cbParms = 0;
    DWORD dwInterleaveEvery = 0;

    // A new project's video record: all zero but dwQuality 7500.
    static CompressionSettings DefaultVideo();
    // A new project's sound record: all zero.
    static CompressionSettings DefaultSound();

    void Write(BYTE out[kStoredSize]) const;
    void Read(const BYTE in[kStoredSize]);

    // Copies the name up to and including its NUL (the bytes after it stay as they
    // were), then every field after the name.
    void Copy(const CompressionSettings& other);
    // When the name is empty and a compressor writes the codec of that code, the
    // compressor's name becomes the name; otherwise nothing changes.
    void FillNameFromCodec();

    // The name, bounded by the field.
    CString GetName() const;
    // Sets the name, cut to 127 bytes, the rest of the field zeroed.
    void SetName(const CString& text);
    // Empty or "Full Frames (Uncompressed)": frames are written uncompressed.
    bool NamesNoVideoCompressor() const;
    // Empty, "PCM" or "pcm": sound is written as PCM.
    bool NamesNoSoundCompressor() const;
};

static_assert(offsetof(CompressionSettings, frameRate) == 128);
static_assert(offsetof(CompressionSettings, dwInterleaveEvery) == 180);
static_assert(sizeof(CompressionSettings) == CompressionSettings::kStoredSize);
