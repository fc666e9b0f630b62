/*
 * Checks that a pool of decoders for intra-only video gives the same pictures, in the same order,
 * as a single decoder fed one packet at a time. The test encodes its own Motion JPEG packets,
 * decodes them once for reference, then feeds them to the pool, taking the oldest result whenever
 * the pool is full. Afterwards it covers dropping queued packets and the place of a decoding error
 * among the results.
 */
#include "platform/dshow/IntraDecoderPool.h"

#include <gtest/gtest.h>

#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
}

namespace {
constexpr int kWidth = 32, kHeight = 16;

// Motion JPEG packets of pictures that differ frame by frame.
std::vector<std::vector<uint8_t>> EncodePackets(int count, AVCodecParameters* par)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = kWidth;
    c->height = kHeight;
    c->pix_fmt = AV_PIX_FMT_YUVJ420P;
    c->time_base = AVRational{1, 25};
    EXPECT_GE(avcodec_open2(c, codec, nullptr), 0);
    // Copied after the encoder is opened, because opening can fill in fields that a decoder needs.
    avcodec_parameters_from_context(par, c);
    AVFrame* frame = av_frame_alloc();
    frame->format = c->pix_fmt;
    frame->width = kWidth;
    frame->height = kHeight;
    av_frame_get_buffer(frame, 0);
    AVPacket* pkt = av_packet_alloc();
    std::vector<std::vector<uint8_t>> packets;
    for (int f = 0; f < count; ++f) {
        // The encoder may still hold a reference to the last picture's buffer, so the frame needs
        // one of its own before it is overwritten.
        av_frame_make_writable(frame);
        // The term f * 29 stays below 256 for the nine frames used, so no two pictures are alike
        // and a swapped order shows.
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < (p ? kHeight / 2 : kHeight); ++y)
                for (int x = 0; x < (p ? kWidth / 2 : kWidth); ++x)
                    frame->data[p][y * frame->linesize[p] + x] = uint8_t(x * 7 + y * 3 + f * 29 + p * 50);
        frame->pts = f;
        avcodec_send_frame(c, frame);
        while (avcodec_receive_packet(c, pkt) == 0) {
            packets.emplace_back(pkt->data, pkt->data + pkt->size);
            av_packet_unref(pkt);
        }
    }
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    return packets;
}

std::vector<uint8_t> Picture(const AVFrame* f)
{
    // Alignment 1 drops the row padding, so pictures from frames with different line sizes compare
    // equal when their pixels do.
    std::vector<uint8_t> bytes(size_t(av_image_get_buffer_size(AVPixelFormat(f->format), f->width, f->height, 1)));
    av_image_copy_to_buffer(bytes.data(), int(bytes.size()), f->data, f->linesize, AVPixelFormat(f->format), f->width,
                            f->height, 1);
    return bytes;
}

// Frees the parameters even when an ASSERT leaves the test early.
struct Params {
    Params() : par(avcodec_parameters_alloc()) {}
    ~Params() { avcodec_parameters_free(&par); }
    AVCodecParameters* par;
};
}

TEST(IntraDecoderPool, PicturesComeBackInPacketOrderAsOneDecoderMakesThem)
{
    const AVCodec* mjpeg = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    EXPECT_TRUE(CIntraDecoderPool::Suits(mjpeg));
    EXPECT_FALSE(CIntraDecoderPool::Suits(avcodec_find_decoder(AV_CODEC_ID_H264)));
    EXPECT_FALSE(CIntraDecoderPool::Suits(avcodec_find_decoder(AV_CODEC_ID_PCM_S16LE)));

    Params p;
    const std::vector<std::vector<uint8_t>> packets = EncodePackets(9, p.par);
    ASSERT_EQ(packets.size(), 9u);
    // The packet only borrows its bytes: freeing it leaves them alone, and `packets` must outlive
    // its use. The index becomes the timestamp, which later proves the order.
    auto packetOf = [&](size_t i) {
        AVPacket* pkt = av_packet_alloc();
        pkt->data = const_cast<uint8_t*>(packets[i].data());
        pkt->size = int(packets[i].size());
        pkt->pts = pkt->dts = int64_t(i);
        pkt->flags = AV_PKT_FLAG_KEY;
        return pkt;
    };

    // What one decoder makes of each packet.
    std::vector<std::vector<uint8_t>> want;
    AVCodecContext* one = avcodec_alloc_context3(mjpeg);
    avcodec_parameters_to_context(one, p.par);
    ASSERT_GE(avcodec_open2(one, mjpeg, nullptr), 0);
    AVFrame* frame = av_frame_alloc();
    for (size_t i = 0; i < packets.size(); ++i) {
        AVPacket* pkt = packetOf(i);
        // One packet in, one picture out: intra-only coding needs no later packet to finish a
        // picture.
        ASSERT_GE(avcodec_send_packet(one, pkt), 0);
        ASSERT_EQ(avcodec_receive_frame(one, frame), 0);
        want.push_back(Picture(frame));
        av_frame_unref(frame);
        av_packet_free(&pkt);
    }
    avcodec_free_context(&one);

    CIntraDecoderPool pool;
    ASSERT_TRUE(pool.Open(mjpeg, p.par, AVRational{1, 25}, 3));
    std::vector<std::vector<uint8_t>> got;
    std::vector<int64_t> stamps;
    // An ASSERT in here leaves only the lambda, not the test.
    auto take = [&] {
        ASSERT_EQ(pool.TakeOldest(frame), 0);
        got.push_back(Picture(frame));
        stamps.push_back(frame->pts);
        av_frame_unref(frame);
    };
    for (size_t i = 0; i < packets.size(); ++i) {
        while (pool.Full()) take();
        AVPacket* pkt = packetOf(i);
        pool.Submit(pkt);
        // The caller's packet is freed straight after Submit, possibly before its picture is
        // taken, so the pool may not rely on that AVPacket.
        av_packet_free(&pkt);
    }
    while (pool.Pending()) take();
    EXPECT_EQ(got, want);
    EXPECT_EQ(stamps, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    // Dropped packets leave nothing behind; a damaged packet's error comes in its turn.
    for (size_t i = 0; i < 3; ++i) {
        AVPacket* pkt = packetOf(i);
        pool.Submit(pkt);
        av_packet_free(&pkt);
    }
    pool.Discard();
    EXPECT_FALSE(pool.Pending());
    const uint8_t junk[64] = {1, 2, 3};
    AVPacket* bad = av_packet_alloc();
    bad->data = const_cast<uint8_t*>(junk);
    bad->size = int(sizeof junk);
    AVPacket* good = packetOf(4);
    // The good packet goes in first, so the error must wait behind its picture. Submit reports
    // nothing here; the failure arrives as a negative result from TakeOldest and uses up its
    // place, leaving nothing pending.
    pool.Submit(good);
    pool.Submit(bad);
    ASSERT_EQ(pool.TakeOldest(frame), 0);
    EXPECT_EQ(Picture(frame), want[4]);
    av_frame_unref(frame);
    EXPECT_LT(pool.TakeOldest(frame), 0);
    EXPECT_FALSE(pool.Pending());
    av_packet_free(&good);
    av_packet_free(&bad);
    av_frame_free(&frame);
}
