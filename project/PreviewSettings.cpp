/*
 * Converts preview settings to and from a fixed byte record and keeps one such record in a file in
 * the data folder. Write and Read mirror each other offset by offset, with numbers stored low byte
 * first whatever the machine's order. Values are loaded as they stand; UsableRate and UsableSize
 * give the corrected ones without changing the stored fields.
 */
#include "project/PreviewSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/win/AtomicWrite.h"
#include "platform/win/Folders.h"

namespace {
void PutLong(BYTE* p, LONG v)
{
    // The unsigned cast keeps the shifts well defined for negative values. 10000 is 0x2710 and is
    // stored as 10 27 00 00.
    for (int i = 0; i < 4; ++i) p[i] = BYTE(uint32_t(v) >> (8 * i));
}

LONG GetLong(const BYTE* p)
{
    // Each byte is widened before shifting, because a byte of 128 or more moved up by 24 would
    // overflow a signed int.
    return LONG(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

void PutWord(BYTE* p, WORD v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}

WORD GetWord(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }

void PutDword(BYTE* p, DWORD v) { PutLong(p, LONG(v)); }
DWORD GetDword(const BYTE* p) { return DWORD(GetLong(p)); }
}

PreviewSettings PreviewSettings::PresetDefaults()
{
    PreviewSettings s;
    s.compression = CompressionSettings::DefaultVideo();
    s.rate = 10;
    s.sizeIndex = 0;
    s.width = 160;
    s.height = 120;
    s.createFile = 1;
    s.SetSoundCompressor("PCM");
    return s;
}

PreviewSettings PreviewSettings::MissingFileDefaults()
{
    PreviewSettings s;
    s.compression = CompressionSettings::DefaultVideo();
    // Thousandths of a frame per second, so 10 frames per second.
    s.rate = 10000;
    s.width = 160;
    s.height = 120;
    s.createFile = 1;
    return s;
}

void PreviewSettings::Write(BYTE out[kStoredSize]) const
{
    compression.Write(out);
    // The 18 bytes of the sound format fill 184 to 201, written field by field so the struct's
    // layout in memory does not matter. The compressor name follows at 202, the six numbers at 332
    // to 355 and the last reserved bytes at 356.
    BYTE* f = out + 184;
    PutWord(f, soundFormat.wFormatTag);
    PutWord(f + 2, soundFormat.nChannels);
    PutDword(f + 4, soundFormat.nSamplesPerSec);
    PutDword(f + 8, soundFormat.nAvgBytesPerSec);
    PutWord(f + 12, soundFormat.nBlockAlign);
    PutWord(f + 14, soundFormat.wBitsPerSample);
    PutWord(f + 16, soundFormat.cbSize);
    std::memcpy(out + 202, soundCompressor, kSoundNameSize);
    // The reserved bytes are carried through from Read to Write, so saving a loaded record does
    // not alter them.
    std::memcpy(out + 330, reserved1, 2);
    PutLong(out + 332, rate);
    PutLong(out + 336, sizeMode);
    PutLong(out + 340, sizeIndex);
    PutLong(out + 344, width);
    PutLong(out + 348, height);
    PutLong(out + 352, createFile);
    std::memcpy(out + 356, reserved2, 4);
}

void PreviewSettings::Read(const BYTE in[kStoredSize])
{
    compression.Read(in);
    const BYTE* f = in + 184;
    soundFormat.wFormatTag = GetWord(f);
    soundFormat.nChannels = GetWord(f + 2);
    soundFormat.nSamplesPerSec = GetDword(f + 4);
    soundFormat.nAvgBytesPerSec = GetDword(f + 8);
    soundFormat.nBlockAlign = GetWord(f + 12);
    soundFormat.wBitsPerSample = GetWord(f + 14);
    soundFormat.cbSize = GetWord(f + 16);
    std::memcpy(soundCompressor, in + 202, kSoundNameSize);
    std::memcpy(reserved1, in + 330, 2);
    rate = GetLong(in + 332);
    sizeMode = GetLong(in + 336);
    sizeIndex = GetLong(in + 340);
    width = GetLong(in + 344);
    height = GetLong(in + 348);
    createFile = GetLong(in + 352);
    std::memcpy(reserved2, in + 356, 4);
}

CString PreviewSettings::GetSoundCompressor() const
{
    // The length is bounded because a name read from a record may fill the field without a
    // terminating zero.
    return CString(soundCompressor, strnlen(soundCompressor, kSoundNameSize));
}

void PreviewSettings::SetSoundCompressor(const CString& name)
{
    // Clearing first removes the rest of a longer old name, and copying at most kSoundNameSize - 1
    // bytes leaves a terminating zero. Longer names are cut.
    std::memset(soundCompressor, 0, kSoundNameSize);
    std::memcpy(soundCompressor, name.data(), std::min(name.size(), kSoundNameSize - 1));
}

int PreviewSettings::UsableRate() const
{
    // Below one frame per second the rate falls back to 10; above 10000 it is held there. 29970
    // passes unchanged.
    if (rate < 1000) return 10000;
    if (rate > 10000000) return 10000000;
    return rate;
}

CSize PreviewSettings::UsableSize() const
{
    // One bad side replaces both: 640x0 gives 160x120, not 640x120.
    if (width < 1 || height < 1) return CSize(160, 120);
    return CSize(width, height);
}

CString PreviewSettingsFilePath() { return GetDataFolder() + "prev.dat"; }

// A file that cannot be opened gives the defaults, whereas a file that is too short leaves
// `settings` as the caller passed it.
void LoadPreviewSettingsFile(PreviewSettings& settings)
{
    std::FILE* file = std::fopen(PreviewSettingsFilePath().c_str(), "rb");
    if (!file) {
        settings = PreviewSettings::MissingFileDefaults();
        return;
    }
    BYTE record[PreviewSettings::kStoredSize];
    const size_t got = std::fread(record, 1, sizeof record, file);
    std::fclose(file);
    // Only a full record is decoded, since Read takes every offset from the buffer and a short one
    // would supply uninitialised bytes.
    if (got == sizeof record) settings.Read(record);
}

// FALSE means the write failed; the settings in memory are not affected either way.
BOOL SavePreviewSettingsFile(const PreviewSettings& settings)
{
    BYTE record[PreviewSettings::kStoredSize];
    settings.Write(record);
    return WriteFileAtomically(PreviewSettingsFilePath(), record, sizeof record) ? TRUE : FALSE;
}
