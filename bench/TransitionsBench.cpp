// Frames per second of every transition at PAL frame size over a 100-frame course, with
// border 5 and smoothing 2 where declared: first the renderers through the table, then
// the shipped modules through their tools, as a placed transition renders.
#include "media/Image.h"
#include "transitions/TransitionToolList.h"
#include "transitions/render/RenderTable.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
constexpr int kW = 720, kH = 576, kCourse = 100;

// A repeatable pattern in which neighbouring bytes differ by 131 modulo 256, with a further shift
// by the seed after each 512 bytes. Different seeds therefore give two different pictures.
void Pattern(BYTE* bits, size_t n, unsigned seed)
{
  for (size_t i = 0; i < n; ++i) bits[i] = BYTE(i * 131 + (i >> 9) * seed + seed);
}

// Reads the supported flags from the block, so the block has to be filled by the transition's
// declaration or defaults first. Settings that are not supported keep their values.
void EdgeSettings(TransitionParamBlock& block)
{
  using F = TransitionParamBlock;
  if (block[F::kBorderSupported]) {
    block[F::kBorderSize] = 5;
    block[F::kColorBorder] = 1;
    block[F::kBorderColor] = 0x20C0FF;
  }
  if (block[F::kSmoothingSupported]) block[F::kSmoothing] = 2;
}

void ThroughTable(benchmark::State& state, const TrRenderer* r)
{
  const int stride = TrFrame::StrideFor(kW);
  std::vector<uint8_t> a(size_t(stride) * kH), b(a.size()), d(a.size());
  Pattern(a.data(), a.size(), 3);
  Pattern(b.data(), b.size(), 7);
  // The frames only point into the vectors, which must not be resized while the frames are in use.
  const TrFrame fa{a.data(), kW, kH, stride}, fb{b.data(), kW, kH, stride}, fd{d.data(), kW, kH, stride};
  TransitionParamBlock block;
  r->declare(block);
  EdgeSettings(block);
  int frame = 0;
  for (auto _ : state) {
    // The position runs from 0 to 10000 with both ends included: frame 0 gives 0, frame 50 gives
    // 500000 / 99 = 5050 and frame 99 gives 10000.
    r->render(fa, fb, fd, frame * 10000 / (kCourse - 1), block);
    frame = (frame + 1) % kCourse;
    benchmark::DoNotOptimize(d.data());
    benchmark::ClobberMemory();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The modules are loaded at the first call and the list is then kept until the process ends, so
// loading does not fall into a later benchmark.
CTransitionToolList& Tools()
{
  static CTransitionToolList* list = [] {
    auto* l = new CTransitionToolList;
    l->LoadTransitionModules();
    return l;
  }();
  return *list;
}

void ThroughTool(benchmark::State& state, const TrRenderer* r)
{
  CTransitionTool* tool = Tools().FindTransitionTool(r->displayName);
  if (!tool) {
    // The library needs the return after this call, since the timing loop must not be entered once
    // the run is marked as skipped.
    state.SkipWithError("the module was not loaded");
    return;
  }
  CImage a(CSize(kW, kH)), b(CSize(kW, kH)), d(CSize(kW, kH));
  const size_t n = size_t(a.GetStride()) * kH;
  Pattern(a.GetBits(), n, 3);
  Pattern(b.GetBits(), n, 7);
  // The edge settings can only be made on a block, so a copy of the defaults goes into one and
  // back. The tool's own defaults stay as they are for later runs.
  CTransitionParameters params = tool->m_defaults;
  TransitionParamBlock block;
  params.ToParamBlock(block);
  EdgeSettings(block);
  params.FromParamBlock(block);
  int frame = 0;
  for (auto _ : state) {
    // Unlike the renderer in the table, the tool takes the course length and the frame number
    // instead of a position.
    tool->RenderStep(&a, &b, kCourse, frame, params, &d);
    frame = (frame + 1) % kCourse;
    benchmark::DoNotOptimize(d.GetBits());
    benchmark::ClobberMemory();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Registers during static initialisation, before main. The tool for a name is looked up only when
// its benchmark runs, so no module is loaded here.
const bool registered = [] {
  int n = 0;
  const TrRenderer* table = TrRenderers(&n);
  for (int i = 0; i < n; ++i)
    benchmark::RegisterBenchmark((std::string("Table/") + table[i].baseName).c_str(), ThroughTable, table + i)
        ->Unit(benchmark::kMillisecond);
  for (int i = 0; i < n; ++i)
    benchmark::RegisterBenchmark((std::string("Tool/") + table[i].baseName).c_str(), ThroughTool, table + i)
        ->Unit(benchmark::kMillisecond);
  return true;
}();
}
