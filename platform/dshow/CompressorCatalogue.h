#pragma once
// The compressors the graph offers, by the friendly names projects store: each is
// one libavcodec encoder, listed only when this build of the library has it.
#include <cstddef>
#include <vector>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

enum class CompressorKind { Video, Audio };

// How the record's quality (0 ... 1) reaches the encoder.
enum class QualityScale {
    None,    // the codec has one fixed quality
    QScale,  // quantiser 1 (best) ... 31
    Crf,     // constant rate factor 10 (best) ... 51
};

struct CompressorEntry {
    const char* friendlyName;
    const char* encoderName;  // libavcodec's name of the encoder
    CompressorKind kind;
    QualityScale quality;
    bool lossless;  // takes RGB as it comes
};

// The catalogue's entry at that place, whether this build has its encoder or not; null past the end.
const CompressorEntry* CompressorAt(size_t index);
// Every compressor of that kind this build can create, in a fixed order.
const std::vector<const CompressorEntry*>& AvailableCompressors(CompressorKind kind);
// The compressor of that kind with exactly that friendly name, or null.
const CompressorEntry* FindCompressor(const CString& friendlyName, CompressorKind kind);
// The video compressor that writes the codec of that four-character code, or null.
const CompressorEntry* FindVideoCompressorForCodec(DWORD fccHandler);
