/*
 * Checks how a sound track is cut into one block per video frame, with the frame rate given in
 * thousandths. A block runs from one frame's first sample to the next frame's, so rounding never
 * piles up.
 */
#include "media/SoundBlocks.h"

#include <gtest/gtest.h>

namespace {
// For 44100 Hz stereo 16-bit, a sample of all channels is 2 * 16 / 8 = 4 bytes, or 176400 bytes a
// second.
WAVEFORMATEX Pcm(uint32_t rate, uint16_t channels, uint16_t bits)
{
    WAVEFORMATEX wf{};
    wf.wFormatTag = WAVE_FORMAT_PCM;
    wf.nChannels = channels;
    wf.nSamplesPerSec = rate;
    wf.wBitsPerSample = bits;
    wf.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
    wf.nAvgBytesPerSec = rate * wf.nBlockAlign;
    return wf;
}
}  // namespace

TEST(SoundBlocks, NtscBlocksAreWholeSamplesThatAddUpExactly)
{
    // 44.1 kHz stereo 16-bit at 29.97 fps: 1471 or 1472 samples a frame, never a part sample.
    const WAVEFORMATEX wf = Pcm(44100, 2, 16);
    // A frame lasts 1471.47 samples, so the blocks start at 0, 1471, 2942, 4414 and 5885; the
    // third gets the extra sample.
    const int64_t expected[] = {1471 * 4, 1471 * 4, 1472 * 4, 1471 * 4};
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(SoundBlockBytes(f, wf, 29970), expected[f]) << f;
    int64_t sum = 0;
    const int64_t hour = 29970 * 36 / 10;  // frames in an hour
    for (int64_t f = 0; f < hour; ++f)
        sum += SoundBlockSamples(f, 44100, 29970);
    EXPECT_EQ(sum, SoundBlockFirstSample(hour, 44100, 29970));
    EXPECT_EQ(sum, 44100LL * 3600);
}

TEST(SoundBlocks, LargestBlockFitsEveryBlock)
{
    struct Case {
        uint32_t rate;
        int32_t rate1000;
    };
    for (const Case c : {Case{44100, 29970}, Case{48000, 25000}, Case{22050, 15000}, Case{8000, 23976}}) {
        const WAVEFORMATEX wf = Pcm(c.rate, 2, 16);
        const int64_t largest = MaxSoundBlockBytes(wf, c.rate1000);
        bool reached = false;
        for (int f = 0; f < 3000; ++f) {
            EXPECT_LE(SoundBlockBytes(f, wf, c.rate1000), largest);
            // The bound must also be met by some frame, so that a merely generous value fails.
            reached = reached || SoundBlockBytes(f, wf, c.rate1000) == largest;
        }
        EXPECT_TRUE(reached) << c.rate << " at " << c.rate1000;
    }
}

TEST(SoundBlocks, NoRateGivesNoSound)
{
    const WAVEFORMATEX wf = Pcm(44100, 2, 16);
    EXPECT_EQ(SoundBlockBytes(5, wf, 0), 0);
    EXPECT_EQ(MaxSoundBlockBytes(wf, -25000), 0);
    // The highest frame number at a thousandth of a frame per second: the result, about 8.2e17,
    // needs 64 bits but still fits.
    EXPECT_EQ(SoundBlockFirstSample(INT32_MAX, 384000, 1), INT64_C(2147483647) * 384000 * 1000);
}
