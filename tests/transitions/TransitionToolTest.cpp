/*
 * Tests the tool base class: turning a step into a progress value, checking frames, drawing the
 * border from an edge mask, and keeping preview frames. RenderStep computes the progress, swaps
 * the frames if asked and hands them to Execute, which CRecordingTool replaces to record its
 * arguments. ApplyEdgeMask is static and is tested directly with masks made by hand. Masks hold
 * one byte per pixel, in rows padded to a multiple of four.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <limits>

#include "TransitionsSupport.h"
#include "media/MyException.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Code of the CMyException `work` throws; 0 when it throws none.
template <class Work>
LONG ThrownCode(Work work)
{
    try {
        work();
    } catch (CMyException* e) {
        const LONG code = e->m_nCode;
        // The exception is thrown by pointer, so the catcher has to release it, and its code must
        // be read first.
        e->Delete();
        return code;
    }
    return 0;
}

// For a width of 11 a row takes 12 bytes, so pixel (5, 5) lies at 5 * 12 + 5 = 65.
void MarkPixel(std::vector<BYTE>& mask, int width, int x, int y) { mask[size_t(y * ((width + 3) / 4 * 4) + x)] = 255; }

bool IsColor(const CImage& image, int x, int y, COLORREF c)
{
    // Pixels are stored as blue, green, red.
    const BYTE* p = image.GetRow(y) + 3 * x;
    return p[0] == GetBValue(c) && p[1] == GetGValue(c) && p[2] == GetRValue(c);
}
}

TEST(TransitionTool, StepToProgress)
{
    // Progress is the percentage between start and end, times 100, at position / (count - 1). For
    // 20 to 60 at step 5 of 11 that is 20 + 40 * 5 / 10 = 40, so 4000. Fractions are dropped: 1 /
    // 24 gives 416. A count below 2 or a position that is not a number gives the start, a position
    // past the last step the end. The INT_MIN and INT_MAX rows have a difference that does not fit
    // an int, and results stay within 0 to 10000.
    const struct {
        int start, end, count;
        double position;
        int progress;
    } rows[] = {
        {0, 100, 1, 5, 0},         {0, 100, 0, 3, 0},         {0, 100, 2, 0, 0},
        {0, 100, 2, 1, 10000},     {20, 60, 11, 5, 4000},     {0, 100, 11, 20, 10000},
        {100, 0, 11, 20, 0},       {0, 100, 25, 1, 416},      {0, 100, 10, 4.5, 5000},
        {0, 100, 3, kNaN, 0},      {0, 100, 3, kInf, 10000},  {0, 100, 3, -kInf, 0},
        {INT_MIN, INT_MAX, 2, 1, 10000}, {INT_MAX, INT_MIN, 2, 1, 0}, {50, 50, 7, 3, 5000},
    };
    CTransitionTool tool;
    for (const auto& r : rows) {
        tool.m_params.m_nStartPercent = r.start;
        tool.m_params.m_nEndPercent = r.end;
        EXPECT_EQ(tool.StepToProgress(r.count, r.position), r.progress)
            << r.start << ".." << r.end << " count " << r.count << " at " << r.position;
    }
}

TEST(TransitionTool, RenderStepKeepsTheRecordAndHandsOverReversed)
{
    CImage a(CSize(5, 3)), b(CSize(5, 3)), dst(CSize(5, 3));
    FillPattern(a, 1);
    FillPattern(b, 2);
    CRecordingTool tool("Test");
    CTransitionParameters params;
    params.m_nAngle = 90;
    params.m_nStartPercent = 20;
    params.m_nEndPercent = 60;
    tool.RenderStep(&a, &b, 11, 5, params, &dst);
    EXPECT_EQ(tool.lastA, &a);
    EXPECT_EQ(tool.lastB, &b);
    EXPECT_EQ(tool.lastProgress, 4000);
    // The parameters handed in become the tool's working record.
    EXPECT_TRUE(tool.m_params == params);

    params.m_bReverse = 1;
    tool.RenderStep(&a, &b, 11, 5, params, &dst);
    EXPECT_EQ(tool.lastA, &b);
    EXPECT_EQ(tool.lastB, &a);
    // Reversing exchanges the frames and leaves the progress alone; doing both would cancel out
    // part of the effect.
    EXPECT_EQ(tool.lastProgress, 4000);
}

TEST(TransitionTool, RenderStepRefusesFramesThatDoNotFit)
{
    CImage a(CSize(6, 4)), b(CSize(6, 4)), dst(CSize(6, 4)), small(CSize(6, 3)), empty;
    FillPattern(a, 1);
    FillPattern(b, 2);
    FillPattern(dst, 3);
    FillPattern(small, 4);
    // Each row breaks one condition. The last two name a source as the destination, which would
    // overwrite pixels still to be read.
    const struct {
        const char* what;
        CImage *a, *b, *dst;
    } rows[] = {
        {"A without pixels", &empty, &b, &dst}, {"B without pixels", &a, &empty, &dst},
        {"no destination", &a, &b, nullptr},    {"B of another size", &a, &small, &dst},
        {"destination of another size", &a, &b, &small}, {"destination is A", &a, &b, &a},
        {"destination is B", &a, &b, &b},
    };
    CRecordingTool tool("Test");
    CTransitionParameters params;
    params.m_nAngle = 45;
    for (const auto& r : rows) {
        // Without a destination there is nothing to compare, so the spare frame dst stands in.
        const auto before = Bytes(r.dst ? *r.dst : dst);
        EXPECT_EQ(ThrownCode([&] { tool.RenderStep(r.a, r.b, 10, 3, params, r.dst); }), 2) << r.what;
        EXPECT_EQ(Bytes(r.dst ? *r.dst : dst), before) << r.what;
    }
    // The frames are checked before anything else happens, so a refused call neither reaches
    // Execute nor stores its parameters.
    EXPECT_EQ(tool.calls, 0);
    EXPECT_EQ(tool.m_params.m_nAngle, 0) << "the working record is not touched";
}

TEST(TransitionTool, ToolWithoutModuleRendersNothing)
{
    CImage a(CSize(4, 4)), b(CSize(4, 4)), dst(CSize(4, 4));
    FillPattern(a, 1);
    FillPattern(b, 2);
    FillPattern(dst, 3);
    const auto before = Bytes(dst);
    CTransitionTool tool;
    CTransitionParameters params;
    // Border support is switched on so that the mask handling, too, is shown to leave the frame
    // alone.
    params.m_bBorderSupported = 1;
    tool.RenderStep(&a, &b, 2, 1, params, &dst);
    EXPECT_EQ(Bytes(dst), before);
}

TEST(TransitionTool, EdgeMaskWidensIntoADiamondOfTheBorderSize)
{
    constexpr int kSize = 11, kCentre = 5;
    constexpr COLORREF kColor = RGB(250, 20, 90);
    for (int r : {-4, 0, 1, 2, 4}) {
        CImage frame(CSize(kSize, kSize));
        FillPattern(frame, 1);
        const auto before = Bytes(frame);
        // 11 pixels per row, padded to 12.
        std::vector<BYTE> mask(size_t(12 * kSize), 0);
        MarkPixel(mask, kSize, kCentre, kCentre);
        CTransitionParameters params;
        params.m_bColorBorder = 1;
        params.m_crBorder = LONG(kColor);
        // Zero and negative sizes must draw nothing, not even the marked pixel.
        params.m_nBorderSize = r;
        CTransitionTool::ApplyEdgeMask(&frame, mask.data(), params);
        if (r <= 0) {
            EXPECT_EQ(Bytes(frame), before) << "border " << r;
            continue;
        }
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // A size of 1 colours the marked pixel alone, 2 adds its four direct neighbours,
                // and 4 gives 25 pixels. The distance is the sum of the horizontal and vertical
                // steps, which makes the shape a diamond.
                const bool inside = std::abs(x - kCentre) + std::abs(y - kCentre) < r;
                const BYTE* was = before.data() + size_t(y) * size_t(frame.GetStride()) + 3 * x;
                if (inside)
                    EXPECT_TRUE(IsColor(frame, x, y, kColor)) << "border " << r << " at " << x << "," << y;
                else
                    EXPECT_EQ(std::memcmp(frame.GetRow(y) + 3 * x, was, 3), 0) << "border " << r << " at " << x << "," << y;
            }
    }
}

TEST(TransitionTool, EdgeMaskWithHugeBorderCoversTheFrame)
{
    CImage frame(CSize(64, 48));
    FillPattern(frame, 2);
    std::vector<BYTE> mask(size_t(64 * 48), 0);
    MarkPixel(mask, 64, 0, 0);
    CTransitionParameters params;
    params.m_bColorBorder = 1;
    params.m_crBorder = LONG(RGB(1, 2, 3));
    // The farthest pixel is 63 + 47 = 110 steps from the marked corner, so any size above that
    // covers the frame. The largest int also shows that the size can be used without overflowing.
    params.m_nBorderSize = INT_MAX;
    CTransitionTool::ApplyEdgeMask(&frame, mask.data(), params);
    EXPECT_TRUE(IsColor(frame, 63, 47, RGB(1, 2, 3)));
    EXPECT_TRUE(IsColor(frame, 31, 20, RGB(1, 2, 3)));
}

TEST(TransitionTool, SoftSeamWithoutSmoothingLeavesTheFrame)
{
    CImage frame(CSize(9, 7));
    FillPattern(frame, 5);
    const auto before = Bytes(frame);
    std::vector<BYTE> mask(size_t(12 * 7), 0);
    for (int y = 0; y < 7; ++y) MarkPixel(mask, 9, 4, y);
    CTransitionParameters params;
    // A border size alone does nothing here: the colour border is off and smoothing is still 0.
    params.m_nBorderSize = 3;
    CTransitionTool::ApplyEdgeMask(&frame, mask.data(), params);
    EXPECT_EQ(Bytes(frame), before);

    // With smoothing the seam is blurred: a sharp pattern changes near the edge only.
    params.m_nSmoothing = 2;
    CTransitionTool::ApplyEdgeMask(&frame, mask.data(), params);
    // Byte 12 of row 3 is column 4, a pixel right on the seam.
    EXPECT_NE(std::memcmp(frame.GetRow(3) + 12, before.data() + 3 * frame.GetStride() + 12, 3), 0);
}

TEST(TransitionTool, SmoothedColourBorderFadesOutward)
{
    // Left unfilled: the expected 0 far from the border relies on a new frame being black.
    CImage frame(CSize(21, 5));
    std::vector<BYTE> mask(size_t(24 * 5), 0);
    for (int y = 0; y < 5; ++y) MarkPixel(mask, 21, 10, y);
    CTransitionParameters params;
    params.m_bColorBorder = 1;
    params.m_crBorder = LONG(RGB(0, 0, 255));
    params.m_nBorderSize = 1;
    params.m_nSmoothing = 1;
    CTransitionTool::ApplyEdgeMask(&frame, mask.data(), params);
    // Blue is the first byte of a pixel, so these offsets read it in column 10 on the edge, column
    // 11 beside it and column 0 far away.
    const int centre = frame.GetRow(2)[30], near = frame.GetRow(2)[33], far = frame.GetRow(2)[0];
    EXPECT_GT(centre, near);
    EXPECT_GT(near, 0);
    EXPECT_EQ(far, 0);
}

TEST(TransitionTool, SamplePicturesAreBuiltIn)
{
    for (UINT id : {kSampleBitmapA, kSampleBitmapB}) {
        const CImage sample(id);
        EXPECT_EQ(sample.GetWidth(), 320);
        EXPECT_EQ(sample.GetHeight(), 240);
    }
    EXPECT_NE(Bytes(CImage(kSampleBitmapA)), Bytes(CImage(kSampleBitmapB)));
}

TEST(TransitionTool, ThumbnailsAreBuiltOncePerPhaseFromTheDefaults)
{
    // Counted relative to the value at the start, so tools alive elsewhere do not matter.
    const int before = CTransitionTool::GetInstanceCount();
    {
        CRecordingTool tool("Thumbs");
        CRecordingTool other("Other");
        EXPECT_EQ(CTransitionTool::GetInstanceCount(), before + 2);
        // The two records get different angles to show which one the previews use: 180 comes from
        // the defaults.
        tool.m_defaults.m_nAngle = 180;
        tool.m_params.m_nAngle = 90;
        const CSize size(40, 30);
        // A phase below 0 is treated as phase 0, which is why asking for 0 later returns the same
        // frame without another render.
        CImage* first = tool.GetPreviewFrame(-3, size);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetWidth(), 40);
        EXPECT_EQ(tool.lastProgress, 0);
        EXPECT_EQ(tool.lastParams.m_nAngle, 180);
        EXPECT_EQ(tool.GetPreviewFrame(0, size), first);
        EXPECT_EQ(tool.calls, 1);
        // Phases run from 0 to 24, so 12 is the middle and 99 is limited to the last.
        tool.GetPreviewFrame(12, size);
        EXPECT_EQ(tool.lastProgress, 5000);
        tool.GetPreviewFrame(99, size);
        EXPECT_EQ(tool.lastProgress, 10000);
        EXPECT_EQ(tool.calls, 3);

        // A new size after the frames were dropped renders anew, samples included.
        tool.FreePreviewFrames();
        CImage* bigger = tool.GetPreviewFrame(0, CSize(80, 60));
        EXPECT_EQ(bigger->GetWidth(), 80);
        EXPECT_EQ(tool.lastA->GetWidth(), 80);
        EXPECT_EQ(tool.calls, 4);
        other.GetPreviewFrame(0, CSize(80, 60));
        // Two different tools receive the very same sample frame for A at this size.
        EXPECT_EQ(other.lastA, tool.lastA) << "the samples are shared";
    }
    EXPECT_EQ(CTransitionTool::GetInstanceCount(), before);
}

