/*
 * Exercises sound clips against real media files that each test first writes to the test media
 * folder. The usual path runs from a file through a clip placed on the timeline to the buffers it
 * returns frame by frame, whose sizes are checked against the shared block functions. Reads
 * between BeginPlayback and EndPlayback are sequential, those outside are random access. Drawing
 * and archiving are checked on clips made the same way.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "TestMediaSupport.h"
#include "media/SoundBlocks.h"
#include "platform/framework/FileException.h"
#include "project/PaneSound.h"
#include "project/services/ProjectServices.h"
#include "support/ArchiveBytes.h"
#include "support/StripCanvas.h"

namespace {
// The block size is set before the byte rate, which is computed from it: 16-bit stereo at 44100
// gives 2 * 2 = 4 bytes per block and 176400 bytes per second.
WAVEFORMATEX Pcm(DWORD rate, int bits, int channels)
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = WORD(channels);
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = WORD(bits);
    f.nBlockAlign = WORD(bits / 8 * channels);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// Uses EXPECT_EQ because ASSERT macros need a void function. After a failed write the path is
// still returned, so the calling test goes on and may report further failures.
std::string MakeSound(const std::string& name, const char* container, AVCodecID codec, int rate, int channels,
                      int64_t samples)
{
    TestMediaSpec spec;
    spec.container = container;
    spec.audio = codec;
    spec.sampleRate = rate;
    spec.channels = channels;
    spec.samples = samples;
    const std::string path = TestMediaFolder() + "/" + name;
    EXPECT_EQ(WriteTestMedia(path, spec), "") << name;
    return path;
}

// The start matters for audio, not just for drawing: block sizes follow the timeline frame, so a
// clip starting at 7 reads its frame 0 as block 7.
std::unique_ptr<CPaneSound> OnTimeline(const std::string& path, int rate, int start = 0)
{
    auto clip = std::make_unique<CPaneSound>(path, rate, 0);
    clip->SetPosition(CPoint(start, 0));
    clip->SetVisible(TRUE);
    return clip;
}

// One frame's buffer, owned.
struct Frame {
    DWORD got = 0;
    std::unique_ptr<BYTE[]> data;
};
// GetAudio hands its buffer to the caller through the pointer argument; the Frame takes it over at
// once, so an assertion that leaves the test early still frees it.
Frame Audio(CPaneSound& clip, int frame, const WAVEFORMATEX& want, int rate, DWORD* levels = nullptr)
{
    BYTE* p = nullptr;
    Frame f;
    f.got = clip.GetAudio(frame, &p, &want, rate, levels);
    f.data.reset(p);
    return f;
}

TEST(SoundFiles, EightBitMonoAt25FramesASecond)
{
    // 44100 samples at 22050 Hz last two seconds, which is 50 frames at 25 frames a second. Rates
    // passed to clips are frames per second times 1000.
    const std::string path = MakeSound("mono8.wav", "wav", AV_CODEC_ID_PCM_U8, 22050, 1, 44100);
    auto clip = OnTimeline(path, 25000);
    ASSERT_NE(clip->GetFileFormat(), nullptr);
    // The step is samples per frame scaled by 10000: 22050 / 25 = 882.
    EXPECT_EQ(clip->m_dStep, 882.0 * 10000.0);
    EXPECT_EQ(clip->m_dBaseStep, clip->m_dStep);
    EXPECT_EQ(clip->GetInPoint(), 0);
    EXPECT_EQ(clip->GetLength(), 50);
    EXPECT_EQ(clip->GetAlias(), "mono8");
    // A new clip gets an envelope of two points at level 128, the second on its last frame, 50 - 1
    // = 49.
    ASSERT_EQ(clip->m_envelope.GetCount(), 2);
    EXPECT_EQ(clip->m_envelope.GetAt(1), CPoint(49, 128));
    const WAVEFORMATEX same = *clip->GetFileFormat();
    // Eight-bit mono takes one byte per sample, so 882 samples are also 882 bytes.
    EXPECT_EQ(Audio(*clip, 0, same, 25000).got, 882u);
    EXPECT_EQ(Audio(*clip, 49, same, 25000).got, 882u);
    // Outside the clip: silence of the wanted format, and nothing from the file.
    const Frame outside = Audio(*clip, 50, same, 25000);
    EXPECT_EQ(outside.got, 0u);
    // A byte count of zero still comes with a filled buffer. Unsigned eight-bit silence is 128,
    // not 0.
    ASSERT_TRUE(outside.data);
    EXPECT_EQ(outside.data[0], 128);
    EXPECT_EQ(outside.data[881], 128);
}

struct Source {
    const char* name;
    const char* container;
    AVCodecID codec;
    int rate;
};

TEST(SoundFiles, EveryFormatGivesTheSharedBlocksOfTheProjectFormat)
{
    // The wanted format stays the same while the files differ in codec and sample rate, so most of
    // the sources must also be resampled.
    const WAVEFORMATEX want = Pcm(44100, 16, 2);
    const Source sources[] = {
        {"s.wav", "wav", AV_CODEC_ID_PCM_S16LE, 22050},
        {"s.mp3", "mp3", AV_CODEC_ID_MP3, 48000},
        {"s.flac", "flac", AV_CODEC_ID_FLAC, 44100},
        {"s.ogg", "ogg", AV_CODEC_ID_VORBIS, 32000},
    };
    const int rates[] = {15000, 25000, 29970};
    for (const Source& s : sources) {
        const std::string path = MakeSound(s.name, s.container, s.codec, s.rate, 2, int64_t(s.rate) * 3);
        for (int rate : rates) {
            SCOPED_TRACE(testing::Message() << s.name << " at " << rate);
            auto clip = OnTimeline(path, rate, 7);
            // Two seconds at most, for example 29970 * 2 / 1000 = 59 frames, which leaves a margin
            // before the end of the three-second file.
            const int frames = std::min(clip->GetLength(), rate * 2 / 1000);
            ASSERT_GT(frames, 0);
            clip->BeginPlayback();
            int64_t total = 0;
            DWORD peak = 0;
            for (int f = 0; f < frames; ++f) {
                DWORD levels = 0;
                const Frame frame = Audio(*clip, f, want, rate, &levels);
                ASSERT_TRUE(frame.data) << f;
                // The expected size is taken from the timeline frame 7 + f. At 29.97 frames a
                // second a frame lasts about 1471.47 samples, so blocks cannot all have one size.
                ASSERT_EQ(int64_t(frame.got), SoundBlockBytes(7 + f, want, rate)) << f;
                total += frame.got;
                // Only the low 16 bits are compared; anything in the high word would add at least
                // 65536 and swamp the peak.
                peak = std::max(peak, levels & 0xFFFF);
            }
            clip->EndPlayback();
            // Consecutive blocks must meet without gap or overlap, so their sum is the distance
            // between the first and last block bounds, at 4 bytes per stereo sample.
            EXPECT_EQ(total, 4 * (SoundBlockFirstSample(7 + frames, 44100, rate) - SoundBlockFirstSample(7, 44100, rate)));
            EXPECT_GT(peak, 5u);  // the tone came through
        }
    }
}

TEST(SoundFiles, AMinuteSumsToItsExactSampleCount)
{
    const std::string path = MakeSound("minute.wav", "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 44100 * 61);
    const WAVEFORMATEX want = Pcm(44100, 16, 2);
    auto clip = OnTimeline(path, 29970, 3);
    const int frames = 1798;  // 59.99 s
    ASSERT_GE(clip->GetLength(), frames);
    clip->BeginPlayback();
    int64_t total = 0;
    for (int f = 0; f < frames; ++f) total += Audio(*clip, f, want, 29970).got;
    clip->EndPlayback();
    EXPECT_EQ(total, 4 * (SoundBlockFirstSample(3 + frames, 44100, 29970) - SoundBlockFirstSample(3, 44100, 29970)));
}

TEST(SoundFiles, ReadingOnEqualsRandomAccessAtTheFilesRate)
{
    const std::string path = MakeSound("same.wav", "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 44100 * 2);
    const WAVEFORMATEX want = Pcm(44100, 16, 2);
    auto clip = OnTimeline(path, 29970, 5);
    clip->m_marks[0] = 3;  // from the in-point on
    clip->m_marks[1] = 40;
    // Filled before BeginPlayback, so these blocks come from random access and serve as the
    // reference for the sequential pass below.
    std::vector<std::vector<BYTE>> random;
    for (int f = 0; f < clip->GetLength(); ++f) {
        const Frame frame = Audio(*clip, f, want, 29970);
        random.emplace_back(frame.data.get(), frame.data.get() + frame.got);
    }
    clip->BeginPlayback();
    for (int f = 0; f < clip->GetLength(); ++f) {
        const Frame frame = Audio(*clip, f, want, 29970);
        ASSERT_EQ(std::vector<BYTE>(frame.data.get(), frame.data.get() + frame.got), random[size_t(f)]) << f;
    }
    clip->EndPlayback();
    // The in-point's first sample starts the clip: frame 0 holds the samples of source frame 3.
    const int64_t first = SoundBlockFirstSample(3, 44100, 29970);
    // Copied out with memcpy because the block is a byte array; the first two bytes are the first
    // channel's 16-bit sample. A difference of 1 is accepted for rounding.
    int16_t s;
    std::memcpy(&s, random[0].data(), 2);
    EXPECT_NEAR(s, TestSample(first, 0), 1);
}

TEST(SoundFiles, TheWaveformOfASineIsDrawnInItsCells)
{
    const std::string path = MakeSound("wave.wav", "wav", AV_CODEC_ID_PCM_S16LE, 22050, 1, 22050);
    auto clip = OnTimeline(path, 25000);
    StripCanvas strip(400, 60);
    strip.ctx.clip = CRect(0, 0, 400, 60);
    std::vector<CRect> pending;
    strip.ctx.pPending = &pending;
    clip->DrawOnStrip(strip.ctx);
    // One waveform made in the first pass; the other cells wait in the dark colour.
    EXPECT_EQ(pending.size(), 5u);
    EXPECT_EQ(strip.At(200, 5), RGB(122, 49, 5));
    // The list is cleared before each pass, so its being empty afterwards speaks for the last pass
    // alone.
    for (int pass = 0; pass < 5; ++pass) {
        pending.clear();
        clip->DrawOnStrip(strip.ctx);
    }
    EXPECT_TRUE(pending.empty());
    // A white cell with blue lines across its middle band.
    int blue = 0, white = 0;
    // Columns 81 to 158 stay off the edges of the second 80-pixel cell. With 60 rows that makes
    // 4680 pixels to count.
    for (int y = 0; y < 60; ++y)
        for (int x = 81; x < 159; ++x) {
            const COLORREF c = strip.At(x, y);
            blue += c == RGB(0, 0, 255);
            white += c == RGB(255, 255, 255);
        }
    EXPECT_GT(blue, 60);
    EXPECT_GT(white, 1000);
    // The envelope line and its end points lie on top.
    EXPECT_EQ(strip.At(40, 30), RGB(0, 255, 0));
}

TEST(SoundFiles, RecordsRoundTripByteForByte)
{
    const std::string path = MakeSound("rec.wav", "wav", AV_CODEC_ID_PCM_S16LE, 22050, 2, 22050);
    auto clip = OnTimeline(path, 25000);
    clip->InsertEnvelopePoint(CPoint(10, 0));
    // A level of 300 does not fit in one byte, so a record that narrowed it would fail the
    // comparison below.
    clip->m_envelope.SetAt(1, CPoint(10, 300));
    const auto bytes = ArchiveBytes([&](CArchive& ar) { clip->Serialize(ar); });
    CPaneSound back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_FALSE(back.m_bMissing);
    EXPECT_EQ(back.m_envelope, clip->m_envelope);
    // Saving the loaded clip again also catches fields that are lost or changed on loading but not
    // compared one by one here.
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);
    EXPECT_EQ(back.GetSourceLength(), 22050);

    // A file that is not sound throws the file exception when made by a command.
    const std::string bad = TestMediaFolder() + "/bad.wav";
    FILE* f = std::fopen(bad.c_str(), "wb");
    std::fputs("not a sound", f);
    std::fclose(f);
    // The framework throws exceptions as pointers that the catcher must delete. The inner handler
    // does so and throws an int in its place, which lets EXPECT_THROW match a plain type; without
    // a CFileException no int is thrown and the check fails.
    EXPECT_THROW(
        try { CPaneSound c(bad, 25000, 0); } catch (CFileException* e) {
            e->Delete();
            throw 1;
        },
        int);
}
}
