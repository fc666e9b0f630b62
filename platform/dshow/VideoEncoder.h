#pragma once
// One video compressor at work: bottom-up DIB frames of 8, 16 or 24 bits in,
// packets of its codec out, through libavcodec (and libswscale for the pixels).
#include <memory>
#include <vector>

#include "platform/dshow/CompressorCatalogue.h"
#include "platform/dshow/EncodedPacket.h"
#include "platform/framework/String.h"

struct AVBufferPool;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

struct VideoEncoderSettings {
    LONG width = 0;
    LONG height = 0;
    int bitDepth = 24;                 // of the frames handed in: 8, 16 or 24
    const RGBQUAD* palette = nullptr;  // 256 entries for 8 bits
    int64_t frameDuration = 0;         // 100-nanosecond units
    double quality = -1.0;             // 0 ... 1; below 0 the compressor's default
    int keyFrameEvery = 0;             // 0: the compressor's default
};

class CVideoEncoder {
public:
    // Null, and `error` set, when the compressor cannot take these frames.
    static std::unique_ptr<CVideoEncoder> Open(const CompressorEntry& entry, const VideoEncoderSettings& s,
                                               CString* error);
    ~CVideoEncoder();
    CVideoEncoder(const CVideoEncoder&) = delete;
    CVideoEncoder& operator=(const CVideoEncoder&) = delete;

    // The compressed format: a bitmap header naming the codec, then the codec's own data.
    const std::vector<BYTE>& GetFormat() const { return m_format; }
    // Frames a second as the encoder counts them (numerator, denominator).
    int RateNumerator() const;
    int RateDenominator() const;

    // One frame in the layout of the settings' depth; its packets, now or later, go to sink.
    bool Encode(const BYTE* bits, const PacketSink& sink);
    // The packets the encoder still holds.
    bool Finish(const PacketSink& sink);

    // The quality scales of the compressors, from the record's 0 ... 1.
    static int QScaleForQuality(double quality);
    static int CrfForQuality(double quality);

private:
    CVideoEncoder() = default;
    bool Drain(const PacketSink& sink);
    // A picture from the pool for the next frame, in m_frame.
    bool NextPicture();

    AVCodecContext* m_codec = nullptr;
    SwsContext* m_sws = nullptr;
    AVFrame* m_frame = nullptr;
    AVBufferPool* m_pool = nullptr;
    // 24-bit frames into full-range 4:2:0 by the program's own rows, not libswscale.
    bool m_bFullRange420 = false;
    AVPacket* m_packet = nullptr;
    VideoEncoderSettings m_settings;
    int m_nStride = 0;
    int m_nSrcFormat = 0;
    int m_nQuality = 0;       // the lambda every frame is encoded at, 0 for none
    uint32_t m_palette[256] = {};
    int64_t m_nFrames = 0;
    std::vector<BYTE> m_format;
};
