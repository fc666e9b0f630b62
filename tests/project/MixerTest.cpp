/*
 * Checks CFrelDoc::MixSound with clips that deliver one constant sample, so each expected mix can
 * be worked out by hand. Clip hands a CConstantSound to the document, MixSound fetches its block
 * through GetAudio when the clip covers the frame, and Mix copies the result into a vector and
 * frees it. The tests cover the size of a block, summing with limits, and silence where no clip
 * delivers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "media/SoundBlocks.h"
#include "project/FrelDoc.h"
#include "project/PaneSound.h"

namespace {
// A sound clip whose every sample is `value`; it reports `reported` bytes when set.
class CConstantSound : public CPaneSound {
public:
    CConstantSound(int value, int start, int length) : m_value(value)
    {
        m_marks[0] = 0;
        m_marks[1] = DWORD(length);
        SetPosition(CPoint(start, 0));
        SetVisible(TRUE);
    }
    DWORD GetAudio(int frame, BYTE** out, const WAVEFORMATEX* want, int rate, DWORD*) override
    {
        ++calls;
        // The size is taken at the timeline frame, start plus frame, so that the clip's block is
        // as long as the mixer's where a fraction of a sample carries over.
        const int64_t n = SoundBlockBytes(int64_t(GetStart()) + frame, *want, rate);
        BYTE* block = new BYTE[size_t(n)];
        for (int64_t i = 0; i < n; i += want->wBitsPerSample / 8) {
            if (want->wBitsPerSample == 8) block[i] = BYTE(m_value);
            else {
                const int16_t v = int16_t(m_value);
                std::memcpy(block + i, &v, 2);
            }
        }
        *out = block;
        // The block is allocated and filled in full even when fewer bytes are reported, so a mixer
        // that read past the reported count would show it in the result.
        return reported >= 0 ? DWORD(reported) : DWORD(n);
    }
    int m_value;
    int calls = 0;
    int reported = -1;
};

WAVEFORMATEX Pcm(DWORD rate, WORD bits, WORD channels)
{
    WAVEFORMATEX wf{};
    wf.wFormatTag = WAVE_FORMAT_PCM;
    wf.nChannels = channels;
    wf.nSamplesPerSec = rate;
    wf.wBitsPerSample = bits;
    wf.nBlockAlign = WORD(bits / 8 * channels);
    wf.nAvgBytesPerSec = wf.nBlockAlign * rate;
    return wf;
}

struct Mixer : testing::Test {
    CConstantSound* Clip(int value, int start = 0, int length = 100)
    {
        auto* clip = new CConstantSound(value, start, length);
        doc.AddSoundClip(clip);
        return clip;
    }
    // The mixed block of frame `f`, freed with the test.
    std::vector<BYTE> Mix(int f, const WAVEFORMATEX& wf)
    {
        BYTE* out = nullptr;
        const int n = doc.MixSound(f, &out, &wf);
        std::unique_ptr<BYTE[]> own(out);
        return out ? std::vector<BYTE>(out, out + n) : std::vector<BYTE>();
    }
    CFrelDoc doc{0};
};

TEST_F(Mixer, TheBlockOfAFrameIsWholeSamplesByTheSharedRule)
{
    // At 15 frames a second, 22050 / 15 = 1470 samples of 2 bytes make 2940. At 29.97, frame 0
    // gets 1601 samples of 4 bytes, 6404; frame 1 runs to sample 3203, so it gets 1602, 6408.
    const struct {
        int rate1000;
        WAVEFORMATEX format;
        int frame, bytes;
    } rows[] = {
        {15000, Pcm(22050, 16, 1), 0, 2940},
        {25000, Pcm(44100, 16, 2), 7, 7056},
        {29970, Pcm(48000, 16, 2), 0, 6404},  // 1601.6 samples a frame: the fraction carries
        {29970, Pcm(48000, 16, 2), 1, 6408},
        {15000, Pcm(11025, 8, 1), 3, 735},
        {100, Pcm(1000000, 32, 2), 0, 0},  // 80 MB a frame: refused
        {15000, Pcm(0, 16, 1), 0, 0},
    };
    for (const auto& r : rows) {
        doc.m_nFrameRate = r.rate1000;
        EXPECT_EQ(doc.MixSound(r.frame, nullptr, &r.format), r.bytes) << r.rate1000 << " " << r.frame;
        EXPECT_EQ(Mix(r.frame, r.format).size(), size_t(r.bytes));
    }
    CConstantSound* clip = Clip(20);
    doc.m_nFrameRate = 15000;
    const WAVEFORMATEX wf = Pcm(22050, 16, 1);
    EXPECT_EQ(doc.MixSound(5, nullptr, &wf), 2940);
    EXPECT_EQ(clip->calls, 0) << "only the size was asked";
    // Starting from a non-null value proves that MixSound itself stores the null when there is no
    // format.
    BYTE* out = reinterpret_cast<BYTE*>(1);
    EXPECT_EQ(doc.MixSound(0, &out, nullptr), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(Mixer, SamplesAreSummedAndLimited)
{
    // 8-bit samples are unsigned around 128: 100 and 150 stand for -28 and 22, which sum to -6 and
    // give 122. Twice 20 is -216, limited to -128 and stored as 0.
    const struct {
        WORD bits;
        int a, b;
        int want;  // the sample every position holds
    } rows[] = {
        {8, 20, 20, 0},   {8, 240, 240, 255}, {8, 100, 150, 122},
        {16, 30000, 30000, 32767}, {16, -30000, -30000, -32768}, {16, 1000, -300, 700},
    };
    for (const auto& r : rows) {
        doc.RemoveAllClips();
        Clip(r.a);
        Clip(r.b, 0, 100);
        Clip(r.b, 50)->SetVisible(FALSE);  // not on the timeline
        const WAVEFORMATEX wf = Pcm(22050, r.bits, 2);
        const auto block = Mix(10, wf);
        ASSERT_EQ(block.size(), size_t(doc.MixSound(10, nullptr, &wf)));
        for (size_t i = 0; i < block.size(); i += r.bits / 8) {
            int v = block[i];
            if (r.bits == 16) {
                int16_t s;
                std::memcpy(&s, &block[i], 2);
                v = s;
            }
            ASSERT_EQ(v, r.want) << r.bits << " " << r.a << " " << r.b << " at " << i;
        }
    }
}

TEST_F(Mixer, WhatNoClipDeliversIsSilence)
{
    CConstantSound* late = Clip(200, 40, 10);
    for (WORD bits : {WORD(8), WORD(16)}) {
        const auto block = Mix(10, Pcm(22050, bits, 1));
        ASSERT_FALSE(block.empty());
        for (BYTE b : block) ASSERT_EQ(b, bits == 8 ? 128 : 0);
    }
    EXPECT_EQ(late->calls, 0);
    // A clip that delivered only part of its block contributes only that part.
    late->reported = 100;
    const auto block = Mix(42, Pcm(22050, 8, 1));
    // The clip filled its whole block with 200 but reported 100 bytes, so bytes 0 to 99 count and
    // byte 100 is already 8-bit silence.
    EXPECT_EQ(block[99], 200);
    EXPECT_EQ(block[100], 128);
    EXPECT_EQ(block.back(), 128);
}
}
