// The shipped modules, loaded from the program folder as the program loads them: each
// exports only its two functions and renders what its table entry renders.
#include "support/TrTestFrame.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace {
using F = TransitionParamBlock;
using GetParamsFn = void (*)(TransitionParamBlock*);
using ExecuteFn = void (*)(int32_t, int32_t, const uint8_t*, const uint8_t*, int32_t, const TransitionParamBlock*,
                          uint8_t*, uint8_t*);

// Gives the folder of the running test binary from Linux's /proc link. readlink adds no
// terminating zero, so the string is built from the returned length. On failure the current folder
// is used.
std::string ProgramFolder()
{
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/'));
}

// Loads one module from beside the test binary. The pointers stay null when the file or a function
// is missing, so a test must check them before calling.
struct Module {
  void* handle = nullptr;
  GetParamsFn getParams = nullptr;
  ExecuteFn execute = nullptr;
  explicit Module(const char* base)
  {
    const std::string path = ProgramFolder() + "/" + base + ".frt";
    // RTLD_NOW resolves every function at load, so a missing one fails here and not in mid-render.
    // RTLD_LOCAL keeps the names that all modules share out of the global lookup.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    getParams = reinterpret_cast<GetParamsFn>(dlsym(handle, "GetParams"));
    execute = reinterpret_cast<ExecuteFn>(dlsym(handle, "Execute"));
  }
  // Modules are never unloaded.
};

TEST(TransitionModules, OnePerRendererWithTwoExports)
{
  int n = 0;
  // This is the table linked into the test itself; it serves as the reference for the separately
  // loaded modules.
  const TrRenderer* table = TrRenderers(&n);
  for (int i = 0; i < n; ++i) {
    const TrRenderer& r = table[i];
    SCOPED_TRACE(r.baseName);
    Module m(r.baseName);
    ASSERT_NE(m.handle, nullptr) << dlerror();
    ASSERT_NE(m.getParams, nullptr);
    ASSERT_NE(m.execute, nullptr);
    EXPECT_EQ(dlsym(m.handle, "TrRenderers"), nullptr);
    EXPECT_EQ(dlsym(m.handle, "FindTrRenderer"), nullptr);
    TransitionParamBlock got;
    // A byte that GetParams leaves unwritten keeps 0xCC and should then fail the memcmp, which
    // covers the whole block and not just its named fields.
    std::memset(&got, 0xCC, sizeof got);
    m.getParams(&got);
    const TransitionParamBlock want = TrDeclared(r);
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0);
    EXPECT_STREQ(got.name, r.displayName);
  }
}

TEST(TransitionModules, ExecuteEqualsTheTableAndMarksNoEdge)
{
  int n = 0;
  const TrRenderer* table = TrRenderers(&n);
  for (int i = 0; i < n; ++i) {
    const TrRenderer& r = table[i];
    Module m(r.baseName);
    ASSERT_NE(m.execute, nullptr) << r.baseName;
    // The angles include 45, which is no quarter turn, and the progress values go below 0 and
    // above 10000, so module and table have to agree on those too.
    for (int angle : {0, 90, 180, 270, 45})
      for (int progress : {-5, 0, 1, 3000, 5000, 9999, 10000, 20000}) {
        SCOPED_TRACE(std::string(r.baseName) + " " + std::to_string(angle) + " " + std::to_string(progress));
        TransitionParamBlock block = TrDeclared(r);
        block[F::kAngle] = angle;
        block[F::kBorderSize] = 8;
        // The colour border is on only at 90 degrees and push-out only at 180, so the remaining
        // angles run with both off.
        block[F::kColorBorder] = angle == 90;
        block[F::kBorderColor] = 0x00FF00;
        block[F::kSmoothing] = 2;
        block[F::kPushOut] = angle == 180;
        block[F::kStartPointX] = 3000;
        block.customValue = 4;
        TrTestFrame a(51, 37, 1), b(51, 37, 2), want(51, 37), got(51, 37);
        // Both targets start alike, so pixels that the renderer leaves alone compare equal.
        want.Fill(0);
        got.Fill(0);
        r.render(a.f, b.f, want.f, progress, block);
        // Mask rows are rounded up to a multiple of 4: 51 becomes 52, giving 52 * 37 = 1924 bytes.
        // It goes in zeroed and must come back so.
        std::vector<uint8_t> mask(static_cast<size_t>((51 + 3) / 4 * 4) * 37, 0);
        m.execute(51, 37, a.bytes.data(), b.bytes.data(), progress, &block, got.bytes.data(), mask.data());
        ASSERT_TRUE(got.Same(want));
        for (uint8_t v : mask) ASSERT_EQ(v, 0);
      }
  }
}

TEST(TransitionModules, ExecuteIgnoresWhatItCannotDraw)
{
  Module m("Wipe");
  ASSERT_NE(m.execute, nullptr);
  TransitionParamBlock block;
  m.getParams(&block);
  TrTestFrame a(4, 4, 1), b(4, 4, 2), d(4, 4);
  d.Fill(7);
  // One comparison after all five calls is enough, since a write by one of them would leave its
  // trace in d.
  const TrTestFrame before(d);
  m.execute(0, 4, a.bytes.data(), b.bytes.data(), 5000, &block, d.bytes.data(), nullptr);
  m.execute(4, -1, a.bytes.data(), b.bytes.data(), 5000, &block, d.bytes.data(), nullptr);
  // Rounding this width up, or multiplying it by the bytes of a pixel, would overflow 32 bits, so
  // it must be refused before such sums.
  m.execute(INT_MAX, 1, a.bytes.data(), b.bytes.data(), 5000, &block, d.bytes.data(), nullptr);
  m.execute(4, 4, nullptr, b.bytes.data(), 5000, &block, d.bytes.data(), nullptr);
  m.execute(4, 4, a.bytes.data(), b.bytes.data(), 5000, nullptr, d.bytes.data(), nullptr);
  EXPECT_TRUE(d.Same(before));
  m.getParams(nullptr);
}
}
