/*
 * Holds a fixed table of compressors and narrows it to those whose encoder libavcodec can find.
 * CompressorAt reads the whole table by place, while the searches go through AvailableCompressors,
 * whose lists point into the table. Entries therefore stay valid while the program runs and can be
 * compared by address.
 */
#include "platform/dshow/CompressorCatalogue.h"

#include <iterator>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {
// An entry's place also forms its class identifier through CompressorClsid: H.264 at place 5 gets
// 0x5F3C2A05. Inserting or moving a line changes the identifiers of the entries it shifts.
const CompressorEntry kCompressors[] = {
    {"Motion JPEG", "mjpeg", CompressorKind::Video, QualityScale::QScale, false},
    {"DV Video Encoder", "dvvideo", CompressorKind::Video, QualityScale::None, false},
    {"FFV1 Lossless", "ffv1", CompressorKind::Video, QualityScale::None, true},
    {"Huffyuv Lossless", "huffyuv", CompressorKind::Video, QualityScale::None, true},
    {"MPEG-4 Part 2", "mpeg4", CompressorKind::Video, QualityScale::QScale, false},
    {"H.264", "libx264", CompressorKind::Video, QualityScale::Crf, false},
    {"Cinepak", "cinepak", CompressorKind::Video, QualityScale::None, false},
    {"Video 1", "msvideo1", CompressorKind::Video, QualityScale::None, false},
    {"IMA ADPCM", "adpcm_ima_wav", CompressorKind::Audio, QualityScale::None, false},
    {"MS ADPCM", "adpcm_ms", CompressorKind::Audio, QualityScale::None, false},
    {"A-Law", "pcm_alaw", CompressorKind::Audio, QualityScale::None, false},
    {"u-Law", "pcm_mulaw", CompressorKind::Audio, QualityScale::None, false},
    {"MP3", "libmp3lame", CompressorKind::Audio, QualityScale::None, false},
    {"MP2", "mp2", CompressorKind::Audio, QualityScale::None, false},
};

std::vector<const CompressorEntry*> Collect(CompressorKind kind)
{
    std::vector<const CompressorEntry*> list;
    for (const CompressorEntry& e : kCompressors)
        if (e.kind == kind && avcodec_find_encoder_by_name(e.encoderName)) list.push_back(&e);
    return list;
}
}  // namespace

const CompressorEntry* CompressorAt(size_t index)
{
    return index < std::size(kCompressors) ? &kCompressors[index] : nullptr;
}

const std::vector<const CompressorEntry*>& AvailableCompressors(CompressorKind kind)
{
    // Both lists are built on the first call, whichever kind it asks for, and are not refreshed
    // afterwards.
    static const std::vector<const CompressorEntry*> video = Collect(CompressorKind::Video);
    static const std::vector<const CompressorEntry*> audio = Collect(CompressorKind::Audio);
    return kind == CompressorKind::Video ? video : audio;
}

const CompressorEntry* FindCompressor(const CString& friendlyName, CompressorKind kind)
{
    for (const CompressorEntry* e : AvailableCompressors(kind))
        if (friendlyName == e->friendlyName) return e;
    return nullptr;
}

const CompressorEntry* FindVideoCompressorForCodec(DWORD fccHandler)
{
    if (fccHandler == 0) return nullptr;
    // av_codec_get_id expects a list of tag tables that ends with null.
    const AVCodecTag* const tags[] = {avformat_get_riff_video_tags(), nullptr};
    const AVCodecID id = av_codec_get_id(tags, fccHandler);
    if (id == AV_CODEC_ID_NONE) return nullptr;
    for (const CompressorEntry* e : AvailableCompressors(CompressorKind::Video)) {
        const AVCodec* codec = avcodec_find_encoder_by_name(e->encoderName);
        // Comparing codec ids instead of codes lets several codes lead to one entry: XVID and DIVX
        // both mean MPEG-4 and find "MPEG-4 Part 2".
        if (codec && codec->id == id) return e;
    }
    return nullptr;
}
