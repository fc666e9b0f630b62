#pragma once
// How previews are made: their compressor, sound format, rate and size, and whether a
// preview movie is built on disk. Stored as 360 bytes, little-endian, in presets and
// in "prev.dat".
#include <cstddef>

#include "media/CompressionSettings.h"
#include "platform/framework/Geometry.h"
#include "platform/framework/String.h"
#include "platform/win/WaveFormat.h"

struct PreviewSettings {
    static constexpr size_t kStoredSize = 360;
    static constexpr size_t kSoundNameSize = 128;

    CompressionSettings compression;     // 0
    WAVEFORMATEX soundFormat{};          // 184
    char soundCompressor[kSoundNameSize] = {};  // 202, "PCM" = none
    BYTE reserved1[2] = {};              // 330
    LONG rate = 0;                       // 332, frames per second x 1000
    LONG sizeMode = 0;                   // 336, 0 standard, 1 user defined
    LONG sizeIndex = 0;                  // 340
    LONG width = 0;                      // 344
    LONG height = 0;                     // 348
    LONG createFile = 0;                 // 352
    BYTE reserved2[4] = {};              // 356

    // A new preset's record: quality 7500, 10, index 0, 160 x 120, preview file, "PCM".
    static PreviewSettings PresetDefaults();
    // The main frame's record when "prev.dat" is missing.
    static PreviewSettings MissingFileDefaults();

    void Write(BYTE out[kStoredSize]) const;
    void Read(const BYTE in[kStoredSize]);

    CString GetSoundCompressor() const;
    // Cut to 127 bytes, the rest of the field zeroed.
    void SetSoundCompressor(const CString& name);

    // The rate as used, the stored bytes left alone: below 1 fps counts as 10 fps,
    // above 10000 fps as 10000 fps.
    int UsableRate() const;
    // The size as used: a side below 1 gives 160 x 120.
    CSize UsableSize() const;
};

// Reads the data folder's "prev.dat" into `settings`: a missing file gives
// MissingFileDefaults, a file shorter than the record leaves `settings` as it was.
void LoadPreviewSettingsFile(PreviewSettings& settings);
// Replaces "prev.dat" with the record; FALSE when it could not be written.
BOOL SavePreviewSettingsFile(const PreviewSettings& settings);
CString PreviewSettingsFilePath();
