// Each hot routine of the effects chain alone on one PAL frame, so that a change in the
// whole chain shows where it comes from.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "effects/filters/Filter.h"
#include "effects/filters/FilterCatalogue.h"
#include "effects/key/Transparency.h"
#include "effects/path/Path.h"
#include "media/GaussBlur.h"
#include "media/Image.h"

namespace {
constexpr int kWidth = 720, kHeight = 576;

// The fixed seed gives the same noise in each run, so timings can be compared. Three bytes per
// pixel are written through GetRow and the padding at a row's end is left alone; the image has to
// be at least kWidth x kHeight.
void FillNoise(CImage& image)
{
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        BYTE* p = image.GetRow(y);
        for (int x = 0; x < kWidth * 3; ++x) {
            // The product wraps modulo 2^32. The top byte is taken because the low bits of such a
            // generator repeat after short periods.
            seed = seed * 1664525u + 1013904223u;
            p[x] = BYTE(seed >> 24);
        }
    }
}

// Called after the timing loop, when the iteration count is final; the library divides the count
// by the elapsed time.
void Rate(benchmark::State& state)
{
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The path turned by 90 degrees at 80 %, bilinear.
void PathWarp(benchmark::State& state)
{
    CImage card(CSize(kWidth, kHeight)), image(CSize(kWidth, kHeight));
    FillNoise(card);
    CPath path;
    // All nodes get the same position, scale and angle, so the path has no movement between them.
    for (auto& node : path.m_Nodes) {
        node->m_ptPosition = CPoint(5000, 5000);
        node->m_nScale = 80;
        // The angle is the benchmark's argument: 0, 90 or 30 as registered below.
        node->m_nAngle = int(state.range(0));
    }
    const CRect frame(0, 0, kWidth, kHeight);
    CPathParameters node;
    path.GetParameters(&node, 5000);
    // The mask is prepared and drawn once, outside the loop, so the timing covers the copy and the
    // warp but not this set-up.
    path.PrepareWarpMask(&frame);
    path.DrawWarpMask(node);
    const size_t bytes = size_t(card.GetStride()) * kHeight;
    for (auto _ : state) {
        // Each pass starts again from the untouched card. One copy of the whole block will do
        // because both images have the same size and so the same stride.
        std::memcpy(image.GetBits(), card.GetBits(), bytes);
        path.Warp(node, &image, TRUE);
        benchmark::DoNotOptimize(image.GetBits());
        benchmark::ClobberMemory();
    }
    Rate(state);
}

void HueFilter(benchmark::State& state)
{
    CFilterCatalogue catalogue(nullptr);
    SetFilterCatalogue(&catalogue);
    CFilter hue(3);
    // Start and end are set alike, so the value does not depend on the moment asked for.
    hue.m_values.m_params[0]->m_nStart = hue.m_values.m_params[0]->m_nEnd = 40;
    hue.m_values.m_params[1]->m_nStart = hue.m_values.m_params[1]->m_nEnd = 30;
    CImage card(CSize(kWidth, kHeight)), image(CSize(kWidth, kHeight));
    FillNoise(card);
    const size_t bytes = size_t(card.GetStride()) * kHeight;
    for (auto _ : state) {
        std::memcpy(image.GetBits(), card.GetBits(), bytes);
        hue.Process(nullptr, &hue.m_values, 5000, &image);
        benchmark::DoNotOptimize(image.GetBits());
        benchmark::ClobberMemory();
    }
    Rate(state);
    // The catalogue is a local of this function, so its address is withdrawn before it goes out of
    // scope.
    SetFilterCatalogue(nullptr);
}

// A chroma key over noise with half the frame in the key colour, blended over a background.
void ChromaKey(benchmark::State& state)
{
    CImage overlay(CSize(kWidth, kHeight)), background(CSize(kWidth, kHeight)), out(CSize(kWidth, kHeight));
    FillNoise(overlay);
    // Even rows only, which makes 288 of the 576 rows.
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; ++x) {
            BYTE* p = overlay.GetRow(y) + x * 3;
            // Pixels are stored blue, green, red, so these bytes are the colour RGB(20, 220, 10)
            // given to the key below.
            p[0] = 10, p[1] = 220, p[2] = 20;
        }
    std::memset(background.GetBits(), 128, size_t(background.GetStride()) * kHeight);
    CTransparency key;
    key.m_Params.m_nKind = kKeyChroma;
    key.m_Params.m_crKey = RGB(20, 220, 10);
    for (auto _ : state) {
        key.Apply(5000, &background, &overlay, &out);
        benchmark::DoNotOptimize(out.GetBits());
        benchmark::ClobberMemory();
    }
    Rate(state);
}

void BlurRgb(benchmark::State& state)
{
    CImage card(CSize(kWidth, kHeight)), image(CSize(kWidth, kHeight));
    FillNoise(card);
    const size_t bytes = size_t(card.GetStride()) * kHeight;
    for (auto _ : state) {
        std::memcpy(image.GetBits(), card.GetBits(), bytes);
        // The blur works in place; without the copy above, each pass would blur the result of the
        // one before.
        GaussBlurRgb(kWidth, kHeight, image.GetStride(), image.GetBits(), double(state.range(0)));
        benchmark::DoNotOptimize(image.GetBits());
        benchmark::ClobberMemory();
    }
    Rate(state);
}
}

BENCHMARK(PathWarp)->Arg(0)->Arg(90)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(HueFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(ChromaKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BlurRgb)->Arg(10)->Arg(32)->Unit(benchmark::kMillisecond);
