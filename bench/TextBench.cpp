// Frame rate of a title at PAL frame size: a two-line title in each style, the
// shadow blurred with smoothness 10.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include "media/Image.h"
#include "project/PaneText.h"

namespace {
void Title(benchmark::State& state)
{
    // The platform is chosen when the application object is built, so the variable has to be set
    // before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application keeps references to argc and argv, so they have to live as long as it does.
    // All are static because the library calls this function several times and only one
    // application object may exist.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);

    CPaneText clip(CString(), 25000, 0);
    clip.SetLength(100);
    clip.SetVisible(TRUE);
    CTextParameters& p = clip.m_textParams;
    p.m_strText = "Summer holidays\r\nat the sea";
    p.m_nStyle = LONG(state.range(0));
    p.m_nBrightness = 96;
    p.m_nSmoothness = 10;
    p.m_nShadowX = p.m_nShadowY = 2;
    p.m_nJustify = 2;
    p.m_nFirstY = p.m_nLastY = 3000;
    CImage out(CSize(720, 576));
    int t = 0;
    for (auto _ : state) {
        clip.GetFrame(double(t), &out, TRUE);
        // The time runs from 0 to 99 and starts again, which keeps it within the clip's length of
        // 100.
        t = (t + 1) % 100;
        benchmark::DoNotOptimize(out.GetBits());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
}

BENCHMARK(Title)->Name("TextGetFrame/Simple")->Arg(0);
BENCHMARK(Title)->Name("TextGetFrame/Emboss")->Arg(1);
BENCHMARK(Title)->Name("TextGetFrame/Shadow")->Arg(2);
