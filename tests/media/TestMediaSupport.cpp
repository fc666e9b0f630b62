/*
 * Makes small movies and sound files with FFmpeg's encoders and reads the frame number back out of
 * a decoded picture. WriteTestMedia opens the encoders, writes the header, feeds generated
 * pictures and sound through Drain, then flushes both and writes the trailer. The drawing and
 * FrameNumberOf share one layout of eight bars, and the sound comes from TestSample alone, so a
 * change to either side of the bars must be made in both.
 */
#include "TestMediaSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace {
// Owns the codec context only; the stream belongs to the format context and goes with it. Freeing
// a context that was never opened is harmless, so the early returns need no extra cleanup.
struct Encoder {
    AVCodecContext* ctx = nullptr;
    AVStream* st = nullptr;
    ~Encoder() { avcodec_free_context(&ctx); }
};

// An error of 0 gives just the text, for failures that have no FFmpeg code.
std::string Err(const char* what, int err = 0)
{
    char buf[128] = "";
    if (err) av_strerror(err, buf, sizeof buf);
    return std::string(what) + (err ? std::string(": ") + buf : "");
}

// Sends one frame and writes each packet the encoder has ready, which may be none or several,
// since B-frames are held back. A null frame starts the flush, after which the encoder takes no
// more frames.
int Drain(AVFormatContext* oc, Encoder& e, const AVFrame* frame)
{
    int err = avcodec_send_frame(e.ctx, frame);
    if (err < 0) return err;
    AVPacket* pkt = av_packet_alloc();
    while ((err = avcodec_receive_packet(e.ctx, pkt)) >= 0) {
        if (pkt->duration == 0 && e.ctx->codec_type == AVMEDIA_TYPE_VIDEO) pkt->duration = 1;
        // The muxer may choose another time base than the encoder's when it writes the header, so
        // the times are converted for each packet.
        av_packet_rescale_ts(pkt, e.ctx->time_base, e.st->time_base);
        pkt->stream_index = e.st->index;
        if ((err = av_interleaved_write_frame(oc, pkt)) < 0) break;
    }
    av_packet_free(&pkt);
    // EAGAIN means the encoder wants more input and EOF that it is flushed; both are the normal
    // ways out of the loop.
    return err == AVERROR(EAGAIN) || err == AVERROR_EOF ? 0 : err;
}

// Draws the low eight bits of n as bars, highest bit at the left: at width 64 each bar is 8 pixels
// wide, and n = 5 lights the sixth and eighth. Numbers from 256 on repeat.
void DrawFrame(AVFrame* f, int n, bool textured)
{
    // The encoder may still hold a reference to the previous picture's buffer; this gives the
    // frame one of its own, so drawing does not alter a picture still waiting to be encoded.
    av_frame_make_writable(f);
    // The J formats use the full range 0 to 255, the others the video range 16 to 235; black and
    // white must match or the decoded bars shift in brightness.
    const bool full = f->format == AV_PIX_FMT_YUVJ420P || f->format == AV_PIX_FMT_YUVJ422P;
    for (int y = 0; y < f->height; ++y)
        for (int x = 0; x < f->width; ++x) {
            const int bit = 7 - x * 8 / f->width;
            const bool on = (n >> bit) & 1;
            uint8_t v = uint8_t(on ? (full ? 255 : 235) : (full ? 0 : 16));
            // The texture stays in the lowest third, clear of the middle row that FrameNumberOf
            // reads.
            if (textured && y > f->height * 2 / 3) {
                uint32_t h = uint32_t(x + 2 * n) * 2654435761u ^ uint32_t(y) * 40503u;
                // A moving ramp of 0 to 63 plus hashed noise of 0 to 31 on a base of 64, so at
                // most 158 and within both ranges.
                v = uint8_t(64 + ((x + y + 3 * n) & 63) + (h >> 27));
            }
            f->data[0][y * f->linesize[0] + x] = v;
        }
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(f->format));
    // Chroma planes are rounded up, so an odd width or height still has its last column or row
    // filled.
    const int cw = AV_CEIL_RSHIFT(f->width, d->log2_chroma_w), ch = AV_CEIL_RSHIFT(f->height, d->log2_chroma_h);
    for (int p = 1; p < 3; ++p)
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) f->data[p][y * f->linesize[p] + x] = 128;
}

AVPixelFormat PixFmtFor(AVCodecID id)
{
    switch (id) {
    case AV_CODEC_ID_MJPEG: return AV_PIX_FMT_YUVJ420P;
    case AV_CODEC_ID_HUFFYUV: return AV_PIX_FMT_YUV422P;
    default: return AV_PIX_FMT_YUV420P;
    }
}

// Writes samples from index first on in the encoder's own format. Planar formats have one plane
// per channel, packed ones interleave the channels in plane 0.
void FillSound(AVFrame* f, int64_t first)
{
    av_frame_make_writable(f);
    const AVSampleFormat fmt = AVSampleFormat(f->format);
    const int channels = f->ch_layout.nb_channels;
    const bool planar = av_sample_fmt_is_planar(fmt);
    for (int i = 0; i < f->nb_samples; ++i)
        for (int c = 0; c < channels; ++c) {
            const int16_t v = TestSample(first + i, c);
            const int plane = planar ? c : 0, at = planar ? i : i * channels + c;
            switch (av_get_packed_sample_fmt(fmt)) {
            case AV_SAMPLE_FMT_S16: reinterpret_cast<int16_t*>(f->data[plane])[at] = v; break;
            case AV_SAMPLE_FMT_S32: reinterpret_cast<int32_t*>(f->data[plane])[at] = int32_t(v) << 16; break;
            case AV_SAMPLE_FMT_FLT: reinterpret_cast<float*>(f->data[plane])[at] = v / 32768.0f; break;
            // Unsigned 8-bit sound has its silence at 128, not 0.
            case AV_SAMPLE_FMT_U8: f->data[plane][at] = uint8_t((v >> 8) + 128); break;
            default: break;
            }
        }
}
}

int16_t TestSample(int64_t i, int c)
{
    // A second of 22050 samples holds exactly 440 periods, so wrapping the index leaves no jump in
    // the tone and keeps the sine's argument small. The ramp adds 0 to 63, and the sum stays well
    // inside 16 bits.
    const double tone = 8000.0 * std::sin(2 * M_PI * 440.0 * double(i % 22050) / 22050.0);
    return int16_t((c ? -tone : tone) + double(i % 64));
}

// Samples the green byte at the centre of each bar in the middle row: for width 64 at x = 4, 12
// and so on up to 60. Centres and a threshold of 128 leave room for the blur of lossy codecs at
// the bar edges.
int FrameNumberOf(const uint8_t* bits, int width, int height)
{
    const int stride = (3 * width + 3) & ~3;
    const uint8_t* row = bits + int64_t(stride) * (height / 2);
    int n = 0;
    for (int b = 0; b < 8; ++b) {
        const int x = (2 * b + 1) * width / 16;
        const int g = row[3 * x + 1];
        n = (n << 1) | (g > 128 ? 1 : 0);
    }
    return n;
}

std::string TestMediaFolder()
{
    const char* base = std::getenv("XDG_DATA_HOME");
    std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp") / "media";
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string WriteTestMedia(const std::string& path, const TestMediaSpec& spec)
{
    AVFormatContext* oc = nullptr;
    int err = avformat_alloc_output_context2(&oc, nullptr, spec.container.c_str(), path.c_str());
    if (err < 0 || !oc) return Err("muxer", err);
    Encoder v, a;
    std::string problem;
    auto open = [&](Encoder& e, AVCodecID id) -> bool {
        const AVCodec* codec = avcodec_find_encoder(id);
        if (!codec) return (problem = Err("no encoder")), false;
        e.ctx = avcodec_alloc_context3(codec);
        e.st = avformat_new_stream(oc, nullptr);
        if (codec->type == AVMEDIA_TYPE_VIDEO) {
            e.ctx->width = spec.width;
            e.ctx->height = spec.height;
            e.ctx->time_base = av_inv_q(spec.rate);
            e.ctx->framerate = spec.rate;
            e.ctx->pix_fmt = PixFmtFor(id);
            e.ctx->gop_size = spec.gop;
            e.ctx->max_b_frames = spec.bframes;
            e.ctx->thread_count = 1;
            if (id == AV_CODEC_ID_H264) {
                av_opt_set(e.ctx->priv_data, "preset", "veryfast", 0);
                if (spec.openGop) av_opt_set(e.ctx->priv_data, "x264-params", "open-gop=1", 0);
            }
            if (id == AV_CODEC_ID_MPEG2VIDEO && !spec.openGop) e.ctx->flags |= AV_CODEC_FLAG_CLOSED_GOP;
            e.ctx->sample_aspect_ratio = AVRational{1, 1};
            if (spec.qscale > 0) {
                // The flag selects a constant quantiser; FFmpeg expects it in lambda units, hence
                // the factor here and on each frame.
                e.ctx->flags |= AV_CODEC_FLAG_QSCALE;
                e.ctx->global_quality = spec.qscale * FF_QP2LAMBDA;
            }
        } else {
            e.ctx->sample_rate = spec.sampleRate;
            av_channel_layout_default(&e.ctx->ch_layout, spec.channels);
            e.ctx->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
            e.ctx->time_base = AVRational{1, spec.sampleRate};
            e.ctx->bit_rate = 128000;
        }
        // This must be set before the encoder opens: such containers keep the codec's setup data
        // in their header, and the parameters copied below carry it there.
        if (oc->oformat->flags & AVFMT_GLOBALHEADER) e.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((err = avcodec_open2(e.ctx, codec, nullptr)) < 0) return (problem = Err("encoder", err)), false;
        avcodec_parameters_from_context(e.st->codecpar, e.ctx);
        e.st->time_base = e.ctx->time_base;
        return true;
    };
    // Both streams have to exist before the header is written, as the header describes them.
    if ((spec.video != AV_CODEC_ID_NONE && !open(v, spec.video)) || (spec.audio != AV_CODEC_ID_NONE && !open(a, spec.audio))) {
        avformat_free_context(oc);
        return problem;
    }
    if ((err = avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0 || (err = avformat_write_header(oc, nullptr)) < 0) {
        avio_closep(&oc->pb);
        avformat_free_context(oc);
        return Err("header", err);
    }
    AVFrame* vf = av_frame_alloc();
    AVFrame* af = av_frame_alloc();
    int64_t totalSamples = spec.samples;
    // With a picture, the sound lasts as long as the movie: 30 frames at 25 a second and 22050 Hz
    // make 30 * 22050 / 25 = 26460 samples, and spec.samples is not used.
    if (v.ctx) totalSamples = av_rescale(spec.frames, int64_t(spec.sampleRate) * spec.rate.den, spec.rate.num);
    int64_t written = 0;
    // Writes whole chunks until the sound reaches upTo. Only the total length cuts a chunk short,
    // so it may run past upTo by less than one chunk; written carries over to the next call.
    auto writeSound = [&](int64_t upTo) {
        // PCM encoders report a frame size of 0 and take any length.
        const int chunk = a.ctx->frame_size > 0 ? a.ctx->frame_size : 1024;
        while (written < upTo && err >= 0) {
            const int n = int(std::min<int64_t>(chunk, totalSamples - written));
            if (n <= 0) break;
            av_frame_unref(af);
            af->format = a.ctx->sample_fmt;
            av_channel_layout_copy(&af->ch_layout, &a.ctx->ch_layout);
            af->sample_rate = spec.sampleRate;
            // A codec that accepts a short last frame gets just the n samples left; the others get
            // a full chunk.
            af->nb_samples = (a.ctx->codec->capabilities & (AV_CODEC_CAP_VARIABLE_FRAME_SIZE | AV_CODEC_CAP_SMALL_LAST_FRAME)) || n == chunk ? n : chunk;
            av_frame_get_buffer(af, 0);
            av_samples_set_silence(af->data, 0, af->nb_samples, af->ch_layout.nb_channels, AVSampleFormat(af->format));
            FillSound(af, written);
            if (af->nb_samples > n) {
                // A fixed-size codec's last frame: the rest is silence.
                const int bps = av_get_bytes_per_sample(AVSampleFormat(af->format));
                if (av_sample_fmt_is_planar(AVSampleFormat(af->format)))
                    for (int c = 0; c < af->ch_layout.nb_channels; ++c) std::fill(af->data[c] + n * bps, af->data[c] + af->nb_samples * bps, 0);
            }
            // The time base is one sample, so the index of the first sample is the time stamp.
            af->pts = written;
            err = Drain(oc, a, af);
            written += n;
        }
    };
    if (v.ctx) {
        vf->format = v.ctx->pix_fmt;
        vf->width = spec.width;
        vf->height = spec.height;
        av_frame_get_buffer(vf, 0);
        for (int i = 0; i < spec.frames && err >= 0; ++i) {
            DrawFrame(vf, i, spec.textured);
            vf->pts = i;
            vf->quality = spec.qscale * FF_QP2LAMBDA;
            err = Drain(oc, v, vf);
            // Sound follows each picture up to that picture's end, 882 samples after the first at
            // 25 frames and 22050 Hz, which keeps the two streams interleaved.
            if (a.ctx) writeSound(av_rescale(i + 1, int64_t(spec.sampleRate) * spec.rate.den, spec.rate.num));
        }
        if (err >= 0) err = Drain(oc, v, nullptr);
    } else if (a.ctx) {
        writeSound(totalSamples);
    }
    // Both encoders must be flushed before the trailer, or the last delayed packets would be lost.
    if (a.ctx && err >= 0) err = Drain(oc, a, nullptr);
    if (err >= 0) err = av_write_trailer(oc);
    av_frame_free(&vf);
    av_frame_free(&af);
    avio_closep(&oc->pb);
    avformat_free_context(oc);
    return err < 0 ? Err("write", err) : std::string();
}
