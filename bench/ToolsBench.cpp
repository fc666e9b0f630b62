// Every host tool on a 720 x 576 RGB frame through the host, at its default value string
// and at the largest window (201 x 201), on a picture and on noise.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "lib/Zuapi/Zuapi.h"
#include "lib/Zuapi/tools/HostTool.h"

namespace {

// One site serves all the benchmarks. Being static it starts zeroed, so version 0 means that it
// has not been set up yet.
ToolHostSite* BenchSite()
{
    static ToolCallback entries[1] = {nullptr};
    static ToolCallbackDesc desc[9];
    static ToolHostSite site{};
    if (site.version == 0) {
        site.version = 1;
        for (int i = 0; i < 9; ++i) {
            // All nine tables share one array whose single entry is a null callback.
            desc[i] = ToolCallbackDesc{entries, 1, 1, 0};
            site.tables[i] = &desc[i];
        }
        QvInitSitePrivateData(&site);
    }
    return &site;
}

// The image is built and the tool set up before the loop, so only the execution is timed.
// Afterwards the tool is deleted first and the image released last.
void RunToolBench(benchmark::State& state, const HostToolEntry* e, bool largest, bool noise)
{
    ToolHostSite* site = BenchSite();
    WA* image = new WA(WA_KIND_RGB, 720, 576, nullptr);
    uint32_t seed = 12345;
    for (int y = 0; y < 576; ++y)
        for (int x = 0; x < 720 * 3; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The picture is a checkerboard of cells 24 bytes (8 pixels) wide and 8 rows high over
            // a ramp from left to right. The largest sum is 128 + 2159 / 20 = 235, which fits a
            // byte.
            image->m_pBits[y * image->m_nRowBytes + x] =
                noise ? BYTE(seed >> 24) : BYTE(((x / 24 + y / 8) % 2) * 128 + x / 20);
        }
    QVTOOL tool = QvCreateTool(site, e->name);
    QvSetParameter(site, tool, TP_IMAGE, 0, &image);
    if (largest)
        for (int n : {0, 1}) {
            // The host gets a full value buffer, of which the number fills the first four bytes
            // and the rest is zero.
            BYTE value[QV_VALUE_SIZE] = {};
            const int32_t window = 201;
            std::memcpy(value, &window, 4);
            QvSetParameter(site, tool, n, 0, value);
        }
    for (auto _ : state) benchmark::DoNotOptimize(QvToolExecute(site, tool, 1, 2));
    QvDeleteTool(site, tool);
    ReleaseWA(image);
}

// Four benchmarks per tool: picture and noise, each with default values and with the large window.
// The entry pointer is kept until the benchmark runs, so the table has to stay in place.
int RegisterAll()
{
    for (int i = 0; i < HostToolCount(); ++i) {
        const HostToolEntry* e = &HostToolTable()[i];
        for (const bool noise : {false, true}) {
            const std::string name = std::string(e->name) + (noise ? "/noise" : "/picture");
            benchmark::RegisterBenchmark((name + "/default").c_str(), RunToolBench, e, false, noise)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + "/window201").c_str(), RunToolBench, e, true, noise)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return 0;
}
// The initialiser does the registering during static initialisation, before main starts.
const int registered = RegisterAll();

} // namespace
