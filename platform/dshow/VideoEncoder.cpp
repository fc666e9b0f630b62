/*
 * Checks a frame description against a codec, sets up the encoder, converts each DIB to the
 * encoder's pixel format and hands the packets to a callback. Open returns an object only if each
 * step of the setup worked, so the other methods can count on the codec, the pool and the
 * converter being there. Encode is then called for each frame in showing order, and Finish at the
 * end brings out what the encoder held back. Both leave through Drain, the one place where packets
 * reach the sink.
 */
#include "platform/dshow/VideoEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dshow/FormatBytes.h"
#include "platform/dshow/FrameRate.h"
#include "platform/dshow/FullRangeYuv420.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/buffer.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {
constexpr LONG kMaxSide = 8192;
// The record's quality when the caller sets none.
constexpr double kDefaultQuality = 0.75;
// Rows of the pictures handed to the encoder start on this many bytes.
constexpr int kPictureAlign = 64;

// The pixel layout the encoder works in: RGB as it comes for the lossless ones and
// those that only know RGB, else the encoder's usual YUV.
AVPixelFormat EncoderFormat(const AVCodec& codec, bool ntscDv)
{
    switch (codec.id) {
    case AV_CODEC_ID_MJPEG: return AV_PIX_FMT_YUV420P;  // in full range, as JPEG has it
    // DV at the NTSC rate samples colour as 4:1:1, at the PAL rate as 4:2:0.
    case AV_CODEC_ID_DVVIDEO: return ntscDv ? AV_PIX_FMT_YUV411P : AV_PIX_FMT_YUV420P;
    case AV_CODEC_ID_FFV1: return AV_PIX_FMT_BGR0;
    case AV_CODEC_ID_HUFFYUV: return AV_PIX_FMT_RGB24;
    case AV_CODEC_ID_CINEPAK: return AV_PIX_FMT_RGB24;
    case AV_CODEC_ID_MSVIDEO1: return AV_PIX_FMT_RGB555LE;
    default: return codec.pix_fmts ? codec.pix_fmts[0] : AV_PIX_FMT_YUV420P;
    }
}

bool IsRgb(AVPixelFormat f)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(f);
    return d && (d->flags & AV_PIX_FMT_FLAG_RGB);
}

AVPixelFormat DibFormat(int bitDepth)
{
    // Open has already refused other depths, so what is left is 24 bits, which a DIB stores with
    // blue first.
    return bitDepth == 8 ? AV_PIX_FMT_PAL8 : bitDepth == 16 ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_BGR24;
}

}  // namespace

// Maps 0 ... 1 to a quantiser of 31 ... 1, where lower is better. The square spends most of the
// range on the fine steps: 1.0 gives 1, 0.75 gives 2.875 and so 3, 0.5 gives 9, and 0 gives 31.
int CVideoEncoder::QScaleForQuality(double quality)
{
    const double q = std::clamp(quality, 0.0, 1.0);
    return std::clamp(int(std::lround(1.0 + 30.0 * (1.0 - q) * (1.0 - q))), 1, 31);
}

// A straight line from 51 at quality 0 to 10 at quality 1; 0.75 gives 20.25 and so 20.
int CVideoEncoder::CrfForQuality(double quality)
{
    const double q = std::clamp(quality, 0.0, 1.0);
    return int(std::lround(10.0 + 41.0 * (1.0 - q)));
}

std::unique_ptr<CVideoEncoder> CVideoEncoder::Open(const CompressorEntry& entry, const VideoEncoderSettings& s,
                                                   CString* error)
{
    auto fail = [error](const CString& why) {
        if (error) *error = why;
        return nullptr;
    };
    const AVCodec* codec = avcodec_find_encoder_by_name(entry.encoderName);
    if (!codec) return fail(CString("no encoder for ") + entry.friendlyName);
    if (s.width < 1 || s.height < 1 || s.width > kMaxSide || s.height > kMaxSide) return fail("frame size out of range");
    if (s.bitDepth != 8 && s.bitDepth != 16 && s.bitDepth != 24) return fail("bit depth not 8, 16 or 24");
    if (s.frameDuration <= 0) return fail("no frame rate");
    const bool ntscDv = codec->id == AV_CODEC_ID_DVVIDEO && IsNtscDuration(s.frameDuration);
    const FrameRate rate = FrameRateOfDuration(s.frameDuration);
    if (codec->id == AV_CODEC_ID_DVVIDEO &&
        !((s.width == 720 && s.height == 576 && IsPalDuration(s.frameDuration)) ||
          (s.width == 720 && s.height == 480 && ntscDv)))
        return fail("DV takes 720x576 at 25 or 720x480 at 29.97 frames a second");

    // From here on a failed return destroys e, and the destructor frees what was made so far; its
    // calls accept members that are still null.
    std::unique_ptr<CVideoEncoder> e(new CVideoEncoder);
    e->m_settings = s;
    // The caller's table need not outlive this call: Encode reads the copy in m_palette.
    e->m_settings.palette = nullptr;
    e->m_nStride = int(((int64_t(s.width) * s.bitDepth / 8) + 3) & ~int64_t(3));
    e->m_nSrcFormat = DibFormat(s.bitDepth);
    if (s.palette) std::memcpy(e->m_palette, s.palette, sizeof e->m_palette);

    AVCodecContext* c = e->m_codec = avcodec_alloc_context3(codec);
    e->m_frame = av_frame_alloc();
    e->m_packet = av_packet_alloc();
    if (!c || !e->m_frame || !e->m_packet) return fail("out of memory");
    c->width = s.width;
    c->height = s.height;
    c->pix_fmt = EncoderFormat(*codec, ntscDv);
    // DV gets its exact standard rate and not the one worked out from a duration in whole units.
    c->framerate = codec->id == AV_CODEC_ID_DVVIDEO ? (ntscDv ? AVRational{30000, 1001} : AVRational{25, 1})
                                                    : AVRational{rate.num, rate.den};
    // One tick is one frame, so a plain frame number serves as timestamp.
    c->time_base = av_inv_q(c->framerate);
    c->max_b_frames = 0;  // AVI keeps frames in the order they are shown
    const bool fullRange = codec->id == AV_CODEC_ID_MJPEG;
    if (fullRange) c->color_range = AVCOL_RANGE_JPEG;
    // 0 lets libavcodec choose the number of threads.
    c->thread_count = 0;
    // At 0 the codec's own key-frame distance stands.
    if (s.keyFrameEvery > 0) c->gop_size = s.keyFrameEvery;
    const double quality = s.quality < 0 ? kDefaultQuality : s.quality;
    if (entry.quality == QualityScale::QScale) {
        c->flags |= AV_CODEC_FLAG_QSCALE;
        c->qmin = 1;
        c->qmax = 31;
        // libavcodec expects the quantiser scaled to lambda units: quality 0.75 gives 3, and 3 *
        // 118 is 354. It is also kept for Encode, which puts it on each frame.
        c->global_quality = e->m_nQuality = QScaleForQuality(quality) * FF_QP2LAMBDA;
    } else if (entry.quality == QualityScale::Crf) {
        av_opt_set_double(c->priv_data, "crf", CrfForQuality(quality), 0);
    }
    // The settings above must be in place before this call, and the extradata copied into m_format
    // below is there only after it.
    const int opened = avcodec_open2(c, codec, nullptr);
    if (opened < 0) return fail(CString(entry.friendlyName) + ": " + CodecErrorText(opened));

    // Pictures come from a pool: the encoder's threads hold each until it is coded, and
    // a returned one serves again, so frames allocate nothing once the pool is full.
    const int pictureBytes = av_image_get_buffer_size(c->pix_fmt, s.width, s.height, kPictureAlign);
    if (pictureBytes <= 0) return fail("no pixel conversion to the compressor's format");
    e->m_pool = av_buffer_pool_init(size_t(pictureBytes), nullptr);
    if (!e->m_pool) return fail("out of memory");
    e->m_bFullRange420 = fullRange && c->pix_fmt == AV_PIX_FMT_YUV420P && s.bitDepth == 24;
    // The size does not change, so the filter matters only where colour is subsampled; for an RGB
    // target picking the nearest pixel is enough.
    e->m_sws = sws_getContext(s.width, s.height, AVPixelFormat(e->m_nSrcFormat), s.width, s.height, c->pix_fmt,
                              IsRgb(c->pix_fmt) ? SWS_POINT : SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!e->m_sws) return fail("no pixel conversion to the compressor's format");
    if (fullRange) {
        const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
        // The two 1s mark source and target as full range, so levels are not squeezed into 16 ...
        // 235. Brightness stays 0, and contrast and saturation are 1.0 in 16.16 fixed point, which
        // is 1 << 16.
        sws_setColorspaceDetails(e->m_sws, coefficients, 1, coefficients, 1, 0, 1 << 16, 1 << 16);
    }

    // The bitmap header of the compressed frames, then the codec's own data.
    const AVCodecTag* const tags[] = {avformat_get_riff_video_tags(), nullptr};
    const DWORD fourcc = av_codec_get_tag(tags, codec->id);
    // The writes below follow the fields of BITMAPINFOHEADER from its size to its image size, 24
    // bytes in all; the 16 after them stay 0 from this fill.
    e->m_format.assign(sizeof(BITMAPINFOHEADER) + size_t(c->extradata_size), 0);
    PutLE<DWORD>(e->m_format, 0, sizeof(BITMAPINFOHEADER));
    PutLE<LONG>(e->m_format, 4, s.width);
    PutLE<LONG>(e->m_format, 8, s.height);
    PutLE<WORD>(e->m_format, 12, 1);
    PutLE<WORD>(e->m_format, 14, WORD(c->bits_per_coded_sample > 0 ? c->bits_per_coded_sample : 24));
    PutLE<DWORD>(e->m_format, 16, fourcc);
    PutLE<DWORD>(e->m_format, 20, DWORD(DibStride24(s.width) * s.height));
    if (c->extradata_size > 0)
        std::memcpy(e->m_format.data() + sizeof(BITMAPINFOHEADER), c->extradata, size_t(c->extradata_size));
    return e;
}

CVideoEncoder::~CVideoEncoder()
{
    sws_freeContext(m_sws);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_codec);
    // Freed once the last picture the encoder held has come back.
    av_buffer_pool_uninit(&m_pool);
}

bool CVideoEncoder::NextPicture()
{
    // Gives up only this object's reference: the encoder may still be reading the last picture, so
    // a new buffer is taken instead of writing over the old one. It also resets the frame's
    // fields, which is why format and size are set each time.
    av_frame_unref(m_frame);
    AVBufferRef* buffer = av_buffer_pool_get(m_pool);
    if (!buffer) return false;
    // The frame owns the buffer from here, so if the layout call fails the next unref returns it
    // to the pool.
    m_frame->buf[0] = buffer;
    m_frame->format = m_codec->pix_fmt;
    m_frame->width = m_settings.width;
    m_frame->height = m_settings.height;
    return av_image_fill_arrays(m_frame->data, m_frame->linesize, buffer->data, m_codec->pix_fmt, m_settings.width,
                                m_settings.height, kPictureAlign) >= 0;
}

int CVideoEncoder::RateNumerator() const { return m_codec->framerate.num; }
int CVideoEncoder::RateDenominator() const { return m_codec->framerate.den; }

// The length is not passed, so bits must hold m_nStride * height bytes. False means a failed
// conversion or encode, or a sink that refused a packet.
bool CVideoEncoder::Encode(const BYTE* bits, const PacketSink& sink)
{
    if (!bits || !NextPicture()) return false;
    if (m_bFullRange420) {
        DibToFullRangeYuv420(bits, m_nStride, m_settings.width, m_settings.height, m_frame->data, m_frame->linesize);
    } else {
        // The DIB's last row is the picture's top.
        const uint8_t* src[4] = {bits + int64_t(m_nStride) * (m_settings.height - 1),
                                 reinterpret_cast<const uint8_t*>(m_palette), nullptr, nullptr};
        // A negative stride walks from the last stored row back to the first. For 720x480 at 24
        // bits a row is 2160 bytes, so reading starts at byte 1034640 and goes down by 2160 a row.
        const int srcStride[4] = {-m_nStride, 0, 0, 0};
        sws_scale(m_sws, src, srcStride, 0, m_settings.height, m_frame->data, m_frame->linesize);
    }
    m_frame->pts = m_nFrames++;
    m_frame->quality = m_nQuality;
    // Leaves the choice of picture type, and so of key frames, to the encoder.
    m_frame->pict_type = AV_PICTURE_TYPE_NONE;
    // The encoder was drained after the frame before, so it has room for this one, unless a
    // refusing sink cut that drain short.
    if (avcodec_send_frame(m_codec, m_frame) < 0) return false;
    return Drain(sink);
}

bool CVideoEncoder::Finish(const PacketSink& sink)
{
    // A null frame tells the encoder that no more will come, and it then releases what it held for
    // delay or threading. AVERROR_EOF means that it was told before, so a second call is no
    // failure.
    const int sent = avcodec_send_frame(m_codec, nullptr);
    if (sent < 0 && sent != AVERROR_EOF) return false;
    return Drain(sink);
}

bool CVideoEncoder::Drain(const PacketSink& sink)
{
    for (;;) {
        const int got = avcodec_receive_packet(m_codec, m_packet);
        // EAGAIN means that the encoder wants another frame, EOF that it is empty; both are normal
        // ends. One frame may thus yield no packet now and several later.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        // The packet only points at m_packet's bytes, so a sink that needs them after it returns
        // must copy them.
        const EncodedPacket packet{m_packet->data, m_packet->size, (m_packet->flags & AV_PKT_FLAG_KEY) != 0,
                                   m_packet->pts, 1};
        const bool taken = sink(packet);
        // Released before the sink's answer is looked at, so a refused packet is not kept either.
        av_packet_unref(m_packet);
        if (!taken) return false;
    }
}
