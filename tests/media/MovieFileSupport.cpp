/*
 * Makes test pictures and sound that can be computed again at any time, and reads a finished movie
 * back into plain vectors for comparison. MakeFrame draws a number into the picture and ReadNumber
 * recovers it, so the two must agree on the column layout, the row padding and the bottom-up row
 * order. ReadMovie demuxes the file, keeps the stored bytes of the best video and sound streams,
 * and passes the same packets to DecodeVideo and DecodeAudio, which add to one Movie. After the
 * last packet both decoders are drained, so frames they still hold are counted too.
 */
#include "MovieFileSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace moviefile {

namespace {
// The codecs' notes on what they do would drown the test's own output.
[[maybe_unused]] const int kQuiet = (av_log_set_level(AV_LOG_ERROR), 0);
}  // namespace

// Rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 15 bytes, and (15 + 3) & ~3
// gives 16.
int Stride(int width, int bits) { return ((width * bits / 8) + 3) & ~3; }

// The result depends on the arguments alone, so a test can call this again to get the expected
// bytes instead of keeping them. Padding bytes stay zero.
std::vector<BYTE> MakeFrame(int n, int width, int height, int bits)
{
    const int stride = Stride(width, bits);
    std::vector<BYTE> dib(size_t(stride) * height, 0);
    // Seeding with n gives different frames different lower halves; the unsigned arithmetic wraps
    // by definition.
    uint32_t x = uint32_t(n) * 2654435761u + 1;
    for (int row = 0; row < height; ++row) {
        BYTE* p = dib.data() + size_t(row) * stride;
        const bool top = row >= height / 2;  // bottom-up: the last rows are the top
        for (int col = 0; col < width; ++col) {
            int value;
            if (top) {
                // Column block k shows bit k, counted from the left. At width 64, columns 8 to 15
                // give 1 and show bit 1; n = 5 lights blocks 0 and 2.
                value = (n >> (col * 8 / width)) & 1 ? 255 : 0;
            } else {
                x = x * 1103515245u + 12345u;
                // The top byte is taken because the low bits of such a generator repeat after
                // short periods.
                value = int(x >> 24);
            }
            if (bits == 24) {
                p[3 * col] = BYTE(value);
                // In the upper half the channels are equal, so the number survives lossy colour
                // coding; below, the two masks make all three differ, so swapped channels are
                // noticed.
                p[3 * col + 1] = BYTE(top ? value : value ^ 0x5A);
                p[3 * col + 2] = BYTE(top ? value : value ^ 0xA5);
            } else if (bits == 16) {
                const int v5 = value >> 3;
                // Five bits a channel, low byte stored first: 255 becomes 31 in all three fields,
                // which is 0x7FFF.
                const WORD w = WORD(v5 | (v5 << 5) | (v5 << 10));
                p[2 * col] = BYTE(w);
                p[2 * col + 1] = BYTE(w >> 8);
            } else {
                p[col] = BYTE(value);
            }
        }
    }
    return dib;
}

// Index i shows as grey i, which lets a test turn an 8-bit frame into BGR by copying its byte
// three times.
std::vector<RGBQUAD> GreyPalette()
{
    std::vector<RGBQUAD> p(256);
    for (int i = 0; i < 256; ++i) p[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    return p;
}

int ReadNumber(const std::vector<BYTE>& bgr, int width, int height)
{
    const int stride = Stride(width, 24);
    const int row = height * 3 / 4;
    int n = 0;
    for (int bit = 0; bit < 8; ++bit) {
        // Samples the middle of each block, away from edges that lossy codecs blur: at width 64
        // these are columns 4, 12 and so on to 60. Row 36 of 48 is the middle of the upper half,
        // as rows run bottom-up.
        const int col = (2 * bit + 1) * width / 16;
        const BYTE* p = bgr.data() + size_t(row) * stride + 3 * col;
        if ((p[0] + p[1] + p[2]) / 3 > 128) n |= 1 << bit;
    }
    return n;
}

WAVEFORMATEX Pcm(DWORD rate, WORD channels, WORD bits) { return PcmFormat(rate, channels, bits); }

std::vector<BYTE> MakeSound(size_t bytes, uint32_t seed)
{
    std::vector<BYTE> data(bytes);
    uint32_t x = seed * 2246822519u + 7;
    for (BYTE& b : data) {
        x = x * 1103515245u + 12345u;
        b = BYTE(x >> 16);
    }
    return data;
}

namespace {
// One packet may yield no frame or several, so frames are taken until the decoder reports an
// error, a need for more input or the end. A null packet starts the draining.
void DecodeVideo(AVCodecContext* dec, AVPacket* packet, Movie& m)
{
    AVFrame* frame = av_frame_alloc();
    avcodec_send_packet(dec, packet);
    while (avcodec_receive_frame(dec, frame) >= 0) {
        const int stride = Stride(frame->width, 24);
        std::vector<BYTE> bgr(size_t(stride) * frame->height);
        SwsContext* sws = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                         frame->height, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr);
        // Bottom-up rows, as the writer took them.
        uint8_t* dst[4] = {bgr.data() + size_t(stride) * (frame->height - 1), nullptr, nullptr, nullptr};
        // The negative stride walks back from the last buffer row, so the picture's top row ends
        // up last. Without it ReadNumber would sample the noise half.
        const int dstStride[4] = {-stride, 0, 0, 0};
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
        sws_freeContext(sws);
        m.frames.push_back(std::move(bgr));
    }
    av_frame_free(&frame);
}

void DecodeAudio(AVCodecContext* dec, AVPacket* packet, Movie& m)
{
    AVFrame* frame = av_frame_alloc();
    avcodec_send_packet(dec, packet);
    while (avcodec_receive_frame(dec, frame) >= 0) {
        m.audioSamples += frame->nb_samples;
        // Planar formats hold one buffer per channel, interleaved ones a single buffer for all.
        // For 1152 stereo samples of 16 bits that is two planes of 2304 bytes or one of 4608.
        const int planes = av_sample_fmt_is_planar(AVSampleFormat(frame->format)) ? frame->ch_layout.nb_channels : 1;
        const int bytes = av_get_bytes_per_sample(AVSampleFormat(frame->format)) * frame->nb_samples *
                          (planes == 1 ? frame->ch_layout.nb_channels : 1);
        // Bytes are tested rather than samples: 0 is signed silence, 0x80 the middle of unsigned
        // 8-bit sound, and 0xFF occurs in tiny negative values such as -1. The search stops at the
        // first other byte.
        for (int p = 0; p < planes && !m.audioHeard; ++p)
            for (int i = 0; i < bytes && !m.audioHeard; ++i)
                m.audioHeard = frame->data[p][i] != 0 && frame->data[p][i] != 0x80 && frame->data[p][i] != 0xFF;
    }
    av_frame_free(&frame);
}
}  // namespace

Movie ReadMovie(const std::string& path)
{
    Movie m;
    AVFormatContext* fc = nullptr;
    // A failed open frees the context itself, so the early return has nothing to release and
    // leaves opened false.
    if (avformat_open_input(&fc, path.c_str(), nullptr, nullptr) < 0) return m;
    avformat_find_stream_info(fc, nullptr);
    m.opened = true;
    // The index is negative when there is no such stream; no packet then matches it, and the null
    // decoder is not touched.
    const int v = av_find_best_stream(fc, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int a = av_find_best_stream(fc, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    AVCodecContext* vdec = nullptr;
    AVCodecContext* adec = nullptr;
    auto open = [&](int index) -> AVCodecContext* {
        const AVCodecParameters* par = fc->streams[index]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        AVCodecContext* c = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(c, par);
        c->thread_count = 1;
        avcodec_open2(c, codec, nullptr);
        return c;
    };
    if (v >= 0) {
        const AVStream* st = fc->streams[v];
        m.videoCodec = avcodec_get_name(st->codecpar->codec_id);
        m.width = st->codecpar->width;
        m.height = st->codecpar->height;
        // A zero numerator means the average rate is unknown, so the stream's base rate stands in.
        m.rate = av_q2d(st->avg_frame_rate.num ? st->avg_frame_rate : st->r_frame_rate);
        vdec = open(v);
    }
    if (a >= 0) {
        const AVCodecParameters* par = fc->streams[a]->codecpar;
        m.audioCodec = avcodec_get_name(par->codec_id);
        m.sampleRate = par->sample_rate;
        m.channels = par->ch_layout.nb_channels;
        adec = open(a);
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(fc, packet) >= 0) {
        if (packet->stream_index == v) {
            // The bytes are copied because the packet's buffer is given up at the end of the pass.
            m.packets.emplace_back(packet->data, packet->data + packet->size);
            DecodeVideo(vdec, packet, m);
        } else if (packet->stream_index == a) {
            m.audioPackets.insert(m.audioPackets.end(), packet->data, packet->data + packet->size);
            DecodeAudio(adec, packet, m);
        }
        av_packet_unref(packet);
    }
    // Decoders may hold frames back, so without this drain the last ones could be missing from the
    // counts.
    if (vdec) DecodeVideo(vdec, nullptr, m);
    if (adec) DecodeAudio(adec, nullptr, m);
    av_packet_free(&packet);
    avcodec_free_context(&vdec);
    avcodec_free_context(&adec);
    avformat_close_input(&fc);
    return m;
}

}  // namespace moviefile
