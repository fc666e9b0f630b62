#pragma once
// Media types of the streams between the "Input file" source, the decoders and the
// converters:
// - a compressed stream: major type video or audio, subtype MEDIASUBTYPE_FFmpegStream,
//   format FORMAT_FFmpegStream (an FFmpegStreamFormat block), and the stream's codec
//   parameters as a CStreamParameters object in pUnk; samples hold one packet each,
//   start time = presentation time and media time = decoding time (100 ns from the
//   stream's first frame), sync point = key frame.
// - raw pictures: subtype PixFmtSubtype(format), FORMAT_VideoInfo; planes packed one
//   after the other, rows top-down without padding. The RGB subtypes (RGB24, RGB32,
//   RGB555, RGB565) are bitmaps instead: rows bottom-up, padded to 4 bytes.
// - raw sound: subtype SampleFmtSubtype(format), FORMAT_WaveFormatEx whose record
//   gives the rate and channels; planar formats hold their planes one after the other.
//   PCM (8-bit unsigned or 16-bit interleaved) has the PCM subtype and tag 1.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixfmt.h>
#include <libavutil/samplefmt.h>
}

#include "platform/dshow/MediaType.h"
#include "platform/win/WaveFormat.h"

constexpr GUID MEDIASUBTYPE_FFmpegStream = {0x3F0A61C2, 0x5B7E, 0x4C11, {0x8D, 0x2A, 0x6E, 0x01, 0x9B, 0x44, 0x10, 0x01}};
constexpr GUID FORMAT_FFmpegStream = {0x3F0A61C2, 0x5B7E, 0x4C11, {0x8D, 0x2A, 0x6E, 0x01, 0x9B, 0x44, 0x10, 0x02}};
constexpr IID IID_IStreamParameters = {0x3F0A61C2, 0x5B7E, 0x4C11, {0x8D, 0x2A, 0x6E, 0x01, 0x9B, 0x44, 0x10, 0x03}};

// What a compressed stream's format block says.
struct FFmpegStreamFormat {
    int32_t codecId;
    int32_t width, height;           // pictures
    int32_t sampleRate, channels;    // sound
    int32_t rateNum, rateDen;        // frames per second
    int64_t duration;                // 100 ns
    int64_t frameCount;              // pictures
};

// The codec parameters of a stream, shared by the types that carry them.
class CStreamParameters : public CUnknown {
public:
    // A copy of `par`; null when out of memory.
    static CStreamParameters* Create(const AVCodecParameters* par);
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    const AVCodecParameters* Parameters() const { return m_par; }

private:
    CStreamParameters() = default;
    ~CStreamParameters() override;
    AVCodecParameters* m_par = nullptr;
};

// The codec parameters a compressed type carries, or null.
const AVCodecParameters* StreamParametersOf(const AM_MEDIA_TYPE& mt);

GUID PixFmtSubtype(AVPixelFormat fmt);
// The pixel format of a raw picture subtype; AV_PIX_FMT_NONE for others.
AVPixelFormat SubtypePixFmt(const GUID& subtype);
// Whether the subtype is one of the bitmap (bottom-up, padded) RGB layouts.
bool IsBitmapSubtype(const GUID& subtype);
GUID SampleFmtSubtype(AVSampleFormat fmt);
AVSampleFormat SubtypeSampleFmt(const GUID& subtype);

// Bytes of one raw picture of that subtype and size; 0 when unknown.
int64_t RawPictureSize(const GUID& subtype, int width, int height);
// Plane pointers and strides of a raw picture of that subtype and size held at
// `base` (bitmaps: the last row first with a negative stride). FALSE when unknown.
bool RawPicturePlanes(const GUID& subtype, int width, int height, BYTE* base, uint8_t* data[4], int linesize[4]);
// The size and frame time a video-info type gives; FALSE when it has no header.
bool VideoTypeSize(const AM_MEDIA_TYPE& mt, int* width, int* height);
// A raw picture type with its video-info header.
CMediaType RawVideoType(const GUID& subtype, int width, int height, REFERENCE_TIME frameTime);
// A raw sound type (PCM when `fmt` is u8 or s16 with 1 or 2 channels).
CMediaType RawAudioType(AVSampleFormat fmt, int sampleRate, int channels);
