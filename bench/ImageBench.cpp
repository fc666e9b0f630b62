// Frame rates of the two resamplers between PAL frame size and a quarter-size preview.
#include "media/Image.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {
// The resampler is a template argument, so each one gets its own instance of the loop and its own
// registered name.
template <void (*Stretch)(const BYTE*, int, int, BYTE*, int, int)>
void Resample(benchmark::State& state)
{
    const CSize from(int(state.range(0)), int(state.range(1)));
    const CSize to(int(state.range(2)), int(state.range(3)));
    CImage source(from), dest(to);  // the images keep the rounding table alive
    BYTE* bits = source.GetBits();
    // The first term alone would repeat every 256 bytes; the second shifts the pattern after each
    // 512. Row padding is filled too.
    for (DWORD i = 0; i < source.GetInfo()->bmiHeader.biSizeImage; ++i) bits[i] = BYTE(i * 131 + (i >> 9));
    for (auto _ : state) {
        Stretch(source.GetBits(), from.cx, from.cy, dest.GetBits(), to.cx, to.cy);
        benchmark::DoNotOptimize(dest.GetBits());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    // The order is source width and height, then target width and height: the first set shrinks,
    // the second enlarges.
    b->Args({720, 576, 320, 240})->Args({320, 240, 720, 576});
}
}

BENCHMARK(Resample<StretchDibSmooth>)->Name("StretchDibSmooth")->Apply(Sizes);
BENCHMARK(Resample<StretchDibNearest>)->Name("StretchDibNearest")->Apply(Sizes);
