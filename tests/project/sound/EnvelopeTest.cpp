/*
 * Checks the volume envelope of a sound clip: the level at a source frame, scaling samples and
 * measuring their peaks, editing points, finding them with the mouse, and saving them. A level of
 * 128 is unity, 0 is silence and 256 doubles the volume. The clip has no sound file, so samples
 * and formats are built by hand and passed in. Points replaces the whole envelope before each
 * group of checks, while the hot point carries over from one editing call to the next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/framework/Archive.h"
#include "project/PaneSound.h"
#include "support/ArchiveBytes.h"
#include "support/StripCanvas.h"

namespace {
// A sound clip with no file: in-point 10, 100 frames, envelope as given.
struct Envelope : testing::Test {
    Envelope()
    {
        clip.m_marks[0] = 10;
        clip.m_marks[1] = 110;
        clip.SetPosition(CPoint(0, 0));
        clip.SetVisible(TRUE);
    }
    // The points are added in the order given, and the tests list them by rising source frame.
    void Points(std::initializer_list<CPoint> points)
    {
        clip.m_envelope.RemoveAll();
        for (CPoint p : points) clip.m_envelope.Add(p);
    }
    CPaneSound clip;
};

WAVEFORMATEX Pcm(int bits, int channels)
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = WORD(channels);
    f.nSamplesPerSec = 22050;
    f.wBitsPerSample = WORD(bits);
    // Bytes for one sample of all channels: 16 bits in stereo give 16 / 8 x 2 = 4, and so 88200
    // bytes a second.
    f.nBlockAlign = WORD(bits / 8 * channels);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    return f;
}

TEST_F(Envelope, LevelsAreLinearBetweenPointsAndUnityOutside)
{
    Points({{0, 128}, {50, 0}, {100, 128}});
    const struct {
        // Frame 99 lies 49/50 of the way from level 0 to 128, which is 125.44 and is cut to 125.
        // Outside the first and last points the level goes back to unity and does not hold the end
        // value.
        int x, level;
    } cases[] = {{-1, 128}, {0, 128}, {25, 64}, {50, 0}, {75, 64}, {99, 125}, {100, 128}, {101, 128}, {1000, 128}};
    for (auto c : cases) EXPECT_EQ(clip.GetEnvelopeLevel(c.x), c.level) << c.x;

    Points({});
    EXPECT_EQ(clip.GetEnvelopeLevel(5), 128);
    // A single point acts on its own frame only.
    Points({{5, 40}});
    EXPECT_EQ(clip.GetEnvelopeLevel(4), 128);
    EXPECT_EQ(clip.GetEnvelopeLevel(5), 40);
    EXPECT_EQ(clip.GetEnvelopeLevel(6), 128);
    // Levels from a file can be any 32-bit value: no overflow on the way.
    Points({{0, -2147483647 - 1}, {2, 2147483647}});
    // The two levels differ by 4294967295, more than 32 bits can hold with a sign. Half of that,
    // cut to 2147483647, added to -2147483648 gives -1.
    EXPECT_EQ(clip.GetEnvelopeLevel(1), -1);
}

TEST_F(Envelope, ScalingClampsAndPacksPeaks)
{
    // 8-bit samples swing around 128, so 200 at double volume is 72 x 2 + 128 = 272 and is held at
    // 255. Fractions are cut towards zero: 27 at half volume is -50.5 from the centre, which
    // becomes -50 and gives 78.
    const struct {
        int level, bits;
        int in, out;
    } cases[] = {
        {256, 8, 200, 255}, {256, 8, 20, 0},   {64, 8, 200, 164},  {64, 8, 27, 78},     {128, 8, 77, 77},
        {256, 16, 20000, 32767}, {256, 16, -20000, -32768}, {64, 16, 20000, 10000}, {64, 16, -3, -1},
        {0, 16, 12345, 0}, {2147483647, 8, 129, 255}, {-2147483647 - 1, 16, 1, -32768},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.bits << " " << c.in);
        // Two points of equal level make a flat envelope, so the result depends on the level alone
        // and not on the frame.
        Points({{0, c.level}, {1000, c.level}});
        const WAVEFORMATEX f = Pcm(c.bits, 1);
        BYTE data[2];
        if (c.bits == 8) data[0] = BYTE(c.in);
        else {
            const int16_t s = int16_t(c.in);
            std::memcpy(data, &s, 2);
        }
        clip.ApplyEnvelope(10, data, 1, &f, nullptr);
        int got = data[0];
        if (c.bits == 16) {
            int16_t s;
            std::memcpy(&s, data, 2);
            got = s;
        }
        EXPECT_EQ(got, c.out);
    }

    // Peaks: stereo keeps left (even) and right (odd); mono gives the larger to both.
    Points({});
    const WAVEFORMATEX stereo = Pcm(16, 2), mono = Pcm(16, 1), mono8 = Pcm(8, 1);
    // With an empty envelope the samples pass at unity, so the same array can serve two calls. In
    // stereo the left peak is 16384, or 50 percent, in the low word, and the right is 32768, or
    // 100 percent, in the high word.
    int16_t s[4] = {16384, -32768, -100, 3277};
    DWORD levels = 0;
    clip.ApplyEnvelope(0, reinterpret_cast<BYTE*>(s), 2, &stereo, &levels);
    EXPECT_EQ(levels, DWORD(100u << 16 | 50u));
    clip.ApplyEnvelope(0, reinterpret_cast<BYTE*>(s), 4, &mono, &levels);
    EXPECT_EQ(levels, DWORD(100u << 16 | 100u));
    // In 8 bits 128 is silence, and 192 is 64 of 128 above it, so the peak is 50 percent.
    BYTE b[2] = {192, 128};
    clip.ApplyEnvelope(0, b, 2, &mono8, &levels);
    EXPECT_EQ(levels, DWORD(50u << 16 | 50u));
    // Depths other than 8 and 16 bits stay as they are.
    const WAVEFORMATEX f24 = Pcm(24, 1);
    BYTE raw[3] = {1, 2, 3};
    clip.ApplyEnvelope(0, raw, 1, &f24, nullptr);
    EXPECT_EQ(raw[2], 3);
}

TEST_F(Envelope, InsertAndDeleteKeepTheEnds)
{
    Points({{10, 128}, {60, 40}, {109, 200}});
    EXPECT_FALSE(clip.InsertEnvelopePoint(CPoint(60, 0)));   // a point is there
    EXPECT_FALSE(clip.InsertEnvelopePoint(CPoint(109, 0)));  // at the last point
    EXPECT_FALSE(clip.InsertEnvelopePoint(CPoint(500, 0)));  // after it
    // The y passed in is ignored. The new point takes level 40 from the point after it and not the
    // 93 or so that interpolation would give, so inserting can change the sound.
    ASSERT_TRUE(clip.InsertEnvelopePoint(CPoint(30, 0)));
    EXPECT_EQ(clip.m_envelope.GetAt(1), CPoint(30, 40));  // the following point's level
    EXPECT_EQ(clip.GetHotPoint(), 1);
    ASSERT_TRUE(clip.InsertEnvelopePoint(CPoint(5, 0)));  // before the first point
    EXPECT_EQ(clip.m_envelope.GetAt(0), CPoint(5, 128));

    EXPECT_FALSE(clip.DeleteEnvelopePoint(5));    // first
    EXPECT_FALSE(clip.DeleteEnvelopePoint(109));  // last
    EXPECT_FALSE(clip.DeleteEnvelopePoint(31));
    // The refused deletions leave the hot point on the point just inserted at frame 5.
    EXPECT_EQ(clip.GetHotPoint(), 0);
    clip.SetHotPointLevel(77);
    EXPECT_EQ(clip.m_envelope.GetAt(0), CPoint(5, 77));
    EXPECT_TRUE(clip.DeleteEnvelopePoint(30));
    EXPECT_EQ(clip.m_envelope.GetCount(), 4);
    // The deleted point came after the hot one, so the hot index still names the same point.
    EXPECT_EQ(clip.GetHotPoint(), 0);
}

TEST_F(Envelope, PointRectanglesAndHitCodes)
{
    StripCanvas strip(800, 64);
    strip.ctx.framesPerCell = 2;
    strip.ctx.cellWidth = 40;
    strip.ctx.clip = CRect(100, 0, 600, 64);
    Points({{10, 128}, {20, 256}, {30, 0}, {60, 64}});
    // Centre x: left + (frame - in) x 40 / 2 + (2 + 40) / (2 x 2); y from 256 at the top to 0 at the bottom.
    EXPECT_EQ(clip.GetPointRect(strip.ctx, CPoint(10, 128)), CRect(107, 29, 113, 35));
    EXPECT_EQ(clip.GetPointRect(strip.ctx, CPoint(20, 256)), CRect(307, -3, 313, 3));
    EXPECT_EQ(clip.GetPointRect(strip.ctx, CPoint(30, 0)), CRect(507, 61, 513, 67));

    const struct {
        CPoint pt;
        // The expected codes are 6 for the first and last points, 5 for those between, 2 and 3 for
        // the left and right edges, and 1 for the rest of the clip. Column 313 misses the point
        // because a rectangle excludes its right side.
        int hit;
    } cases[] = {
        {{110, 32}, 6}, {{310, 0}, 5}, {{312, 2}, 5}, {{313, 0}, 1}, {{510, 63}, 5},
        {{1110, 48}, 6}, {{101, 20}, 2}, {{595, 20}, 3}, {{400, 20}, 1},
    };
    for (auto c : cases) EXPECT_EQ(clip.HitTest(strip.ctx, c.pt), c.hit) << c.pt.x << "," << c.pt.y;

    EXPECT_TRUE(clip.SetHotPoint(strip.ctx, CPoint(310, 0)));
    EXPECT_EQ(clip.GetHotPoint(), 1);
    // The return value tells whether the hot point changed, so a second hit on the same point
    // gives FALSE.
    EXPECT_FALSE(clip.SetHotPoint(strip.ctx, CPoint(311, 1)));
    EXPECT_TRUE(clip.SetHotPoint(strip.ctx, CPoint(kNoFrame, 0)));
    EXPECT_EQ(clip.GetHotPoint(), -1);
}

TEST_F(Envelope, SampleLevelsReadOnlyWholeSamples)
{
    const BYTE d8[4] = {255, 0, 200, 100};
    const int16_t d16[4] = {16384, -32768, -16384, 1000};
    const BYTE* p16 = reinterpret_cast<const BYTE*>(d16);
    const struct {
        int bits, channels;
        const BYTE* data;
        int i;
        DWORD bytes;
        // Full scale maps to 30: 255 gives 127 x 30 / 128, cut to 29. 128 lies outside that range
        // and marks a sample that does not fit whole into the given bytes. For 8-bit stereo 5
        // matches the mean of 200 and 100, for 16-bit stereo -15 matches the left value alone.
        int level;
    } cases[] = {
        {8, 1, d8, 0, 4, 29},   {8, 1, d8, 1, 4, -30}, {8, 1, d8, 4, 4, 128},
        {8, 2, d8, 1, 4, 5},    {8, 2, d8, 1, 3, 128},
        {16, 1, p16, 0, 8, 15}, {16, 1, p16, 1, 8, -30}, {16, 1, p16, 3, 7, 128},
        {16, 2, p16, 1, 8, -15}, {16, 2, p16, 1, 5, 128},
        {24, 1, d8, 0, 4, 0},
    };
    for (auto c : cases) {
        WAVEFORMATEX f = Pcm(c.bits, c.channels);
        // SampleToLevel takes the format from this member, so it has to be set before the call.
        clip.m_fmtDisplay = f;
        EXPECT_EQ(clip.SampleToLevel(c.data, c.i, 30, c.bytes), c.level) << c.bits << "/" << c.channels << " " << c.i;
    }
}

TEST_F(Envelope, TheRecordEndsWithTheEnvelope)
{
    Points({{10, 128}, {40, -7}, {109, 256}});
    clip.m_strPath = "/nowhere/a.wav";
    const auto bytes = ArchiveBytes([&](CArchive& ar) { clip.Serialize(ar); });
    const auto base = ArchiveBytes([&](CArchive& ar) { clip.CPane::Serialize(ar); });
    // Two bytes for the number of points and eight for each of the three. The size is asserted
    // first because the comparisons below read that far.
    ASSERT_EQ(bytes.size(), base.size() + 2 + 3 * 8);
    EXPECT_TRUE(std::equal(base.begin(), base.end(), bytes.begin()));
    // Numbers are stored low byte first: the count in 16 bits, then x and y in 32 bits each. The
    // level -7 shows that negative values keep their sign, as F9 FF FF FF.
    const BYTE tail[] = {3, 0, 10, 0, 0, 0, 128, 0, 0, 0, 40, 0, 0, 0, 0xF9, 0xFF, 0xFF, 0xFF, 109, 0, 0, 0, 0, 1, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(tail), std::end(tail), bytes.begin() + ptrdiff_t(base.size())));
}
}
