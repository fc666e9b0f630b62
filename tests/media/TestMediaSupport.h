#pragma once
// Test media made with FFmpeg's encoders: every picture shows its frame number in
// eight large bars (one bit each, the highest on the left), every sound sample a
// fixed tone with a small ramp, so lossy codecs keep what the checks read.
#include <cstdint>
#include <string>

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavutil/rational.h>
}

struct TestMediaSpec {
    std::string container;              // FFmpeg's muxer name
    AVCodecID video = AV_CODEC_ID_NONE; // none: sound only
    int width = 64, height = 48;
    AVRational rate{25, 1};
    int frames = 30;
    int gop = 12;
    int bframes = 0;
    bool openGop = false;
    int qscale = 0;                     // fixed quantiser (MJPEG's q); 0: the encoder's own
    bool textured = false;              // moving detail below the bars, as camera pictures have
    AVCodecID audio = AV_CODEC_ID_NONE; // none: silent
    int sampleRate = 22050;
    int channels = 2;
    int64_t samples = 0;                // sound only: its length; else the movie's
};

// Writes the file; an empty answer, or what went wrong.
std::string WriteTestMedia(const std::string& path, const TestMediaSpec& spec);
// The number the bars of a 24-bit bottom-up frame show (rows padded to 4 bytes).
int FrameNumberOf(const uint8_t* bits, int width, int height);
// Sample `i` of channel `c`, as 16-bit PCM.
int16_t TestSample(int64_t i, int c);
// A fresh folder for one test's files.
std::string TestMediaFolder();
