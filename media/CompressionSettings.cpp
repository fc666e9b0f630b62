/*
 * Packs a compression record into its 184 stored bytes and back, and keeps the fixed-size name
 * field within bounds. Write and Read use the same offsets, so a field moved in one must move in
 * the other, or stored records load wrongly. Names are read through NameLength, which copes with a
 * field that has no NUL, and the two tests for uncompressed output compare the text obtained that
 * way.
 */
#include "media/CompressionSettings.h"

#include <algorithm>
#include <cstring>

#include "platform/dshow/CompressorCatalogue.h"
#include "platform/win/CodecInfo.h"
#include "res/Strings.h"

namespace {
// The record's string for "no video compressor".
constexpr UINT IDS_FULL_FRAMES = 69;

void PutU32(BYTE* p, uint32_t v)
{
    // Shifting out the low byte first makes the stored order independent of the machine: 7500 is
    // 0x1D4C and is stored as 4C 1D 00 00.
    for (int i = 0; i < 4; ++i) p[i] = BYTE(v >> (8 * i));
}

uint32_t GetU32(const BYTE* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void PutDouble(BYTE* p, double v)
{
    uint64_t bits;
    // The bits are copied with memcpy because reading a double through an integer pointer would
    // break the aliasing rules.
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) p[i] = BYTE(bits >> (8 * i));
}

double GetDouble(const BYTE* p)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t(p[i]) << (8 * i);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

size_t NameLength(const char* name) { return strnlen(name, CompressionSettings::kNameSize); }
}

CompressionSettings CompressionSettings::DefaultVideo()
{
    CompressionSettings s;
    s.dwQuality = 7500;
    return s;
}

CompressionSettings CompressionSettings::DefaultSound() { return CompressionSettings(); }

void CompressionSettings::Write(BYTE out[kStoredSize]) const
{
    std::memcpy(out, name, kNameSize);
    PutDouble(out + 128, frameRate);
    PutU32(out + 136, uint32_t(bitDepth));
    PutU32(out + 140, fccType);
    PutU32(out + 144, fccHandler);
    PutU32(out + 148, dwKeyFrameEvery);
    PutU32(out + 152, dwQuality);
    PutU32(out + 156, dwBytesPerSecond);
    PutU32(out + 160, dwFlags);
    PutU32(out + 164, 0);   // lpFormat: no pointer is stored
    PutU32(out + 168, cbFormat);
    PutU32(out + 172, 0);   // lpParms
    PutU32(out + 176, cbParms);
    PutU32(out + 180, dwInterleaveEvery);
}

void CompressionSettings::Read(const BYTE in[kStoredSize])
{
    std::memcpy(name, in, kNameSize);
    frameRate = GetDouble(in + 128);
    bitDepth = LONG(GetU32(in + 136));
    fccType = GetU32(in + 140);
    fccHandler = GetU32(in + 144);
    dwKeyFrameEvery = GetU32(in + 148);
    dwQuality = GetU32(in + 152);
    dwBytesPerSecond = GetU32(in + 156);
    dwFlags = GetU32(in + 160);
    lpFormat = 0;
    cbFormat = GetU32(in + 168);
    lpParms = 0;
    cbParms = GetU32(in + 176);
    dwInterleaveEvery = GetU32(in + 180);
}

void CompressionSettings::Copy(const CompressionSettings& other)
{
    // An unterminated name fills the whole field.
    std::memcpy(name, other.name, std::min(NameLength(other.name) + 1, kNameSize));
    frameRate = other.frameRate;
    bitDepth = other.bitDepth;
    fccType = other.fccType;
    fccHandler = other.fccHandler;
    dwKeyFrameEvery = other.dwKeyFrameEvery;
    dwQuality = other.dwQuality;
    dwBytesPerSecond = other.dwBytesPerSecond;
    dwFlags = other.dwFlags;
    lpFormat = other.lpFormat;
    cbFormat = other.cbFormat;
    lpParms = other.lpParms;
    cbParms = other.cbParms;
    dwInterleaveEvery = other.dwInterleaveEvery;
}

void CompressionSettings::FillNameFromCodec()
{
    if (name[0] != 0) return;
    // Named after the compressor that writes the codec, so that the writer finds it.
    ICINFO info;
    // The codec's own name only serves as a check that the codec is known; the name stored below
    // is the compressor's friendlyName.
    if (!ICInfo(fccType, fccHandler, &info) || info.szName.empty()) return;
    if (const CompressorEntry* writer = FindVideoCompressorForCodec(fccHandler)) SetName(writer->friendlyName);
}

CString CompressionSettings::GetName() const { return CString(name, NameLength(name)); }

void CompressionSettings::SetName(const CString& text)
{
    // Clearing all 128 bytes first leaves a NUL after a name cut to 127, and keeps remains of a
    // longer earlier name out of the stored record, since Write copies the whole field.
    std::memset(name, 0, kNameSize);
    std::memcpy(name, text.data(), std::min(text.size(), kNameSize - 1));
}

bool CompressionSettings::NamesNoVideoCompressor() const
{
    const CString n = GetName();
    // The comparison is with the loaded resource text, so a name saved under a different wording
    // counts as a compressor.
    return n.empty() || n == LoadString(IDS_FULL_FRAMES);
}

bool CompressionSettings::NamesNoSoundCompressor() const
{
    const CString n = GetName();
    // Only these two spellings match; "Pcm" would count as a compressor's name.
    return n.empty() || n == "PCM" || n == "pcm";
}
