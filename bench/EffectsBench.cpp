// The effects of one PAL frame of a superimposed picture clip: a pixel filter, a
// tool-backed filter through the tool host, a turning motion path and a chroma key.
#include <benchmark/benchmark.h>

#include <cstring>

#include "effects/ToolHostSite.h"
#include "effects/filters/FilterCatalogue.h"
#include "media/Image.h"
#include "project/PaneVideo.h"

namespace {
constexpr int kWidth = 720, kHeight = 576;

// The bytes of a pixel run blue, green, red, so the patches hold RGB(20, 220, 10), the key colour
// the clip is given below. The card has 8 by 8 patches of 90x72 pixels; one is in the key colour
// when column plus row divides by 3, such as column 1, row 2.
void FillTestCard(CImage& image)
{
    for (int y = 0; y < kHeight; ++y) {
        BYTE* p = image.GetRow(y);
        for (int x = 0; x < kWidth; ++x, p += 3) {
            const bool screen = (x / 90 + y / 72) % 3 == 0;  // patches of the key colour
            p[0] = screen ? 10 : BYTE(x / 3);
            p[1] = screen ? 220 : BYTE(y / 3);
            p[2] = screen ? 20 : BYTE((x + y) / 6);
        }
    }
}

void ApplyEffectsPal(benchmark::State& state)
{
    // Static objects start zeroed and outlive the call. The benchmark library may call this
    // function several times, and each call then sets up the same site again.
    static ToolHostSite site{};
    static ToolCallbackDesc desc[9]{};
    ToolSitePointers pointers{&site, {}};
    for (int i = 0; i < 9; ++i) pointers.descriptors[i] = &desc[i];
    InitToolSite(pointers);
    CFilterCatalogue catalogue(&site);
    SetFilterCatalogue(&catalogue);

    CPaneVideo clip;
    clip.m_marks[1] = 250;
    clip.SetPosition(CPoint(0, 3));
    clip.SetVisible(TRUE);
    auto hue = std::make_unique<CFilter>(3);
    hue->m_values.m_params[0]->m_nEnd = hue->m_values.m_params[0]->m_nMax;
    clip.m_filters.push_back(std::move(hue));
    clip.m_filters.push_back(std::make_unique<CFilter>(18));  // the host's smoothing tool
    clip.m_pPath = std::make_unique<CPath>();
    // The nodes share one position and one scale, so the angle set on the second node is what
    // changes along the path.
    for (auto& node : clip.m_pPath->m_Nodes) {
        node->m_ptPosition = CPoint(5000, 5000);
        node->m_nScale = 80;
    }
    clip.m_pPath->m_Nodes[1]->m_nAngle = 90;
    clip.m_key.m_Params.m_nKind = kKeyChroma;
    clip.m_key.m_Params.m_crKey = RGB(20, 220, 10);

    CImage card(CSize(kWidth, kHeight)), overlay(CSize(kWidth, kHeight));
    CImage background(CSize(kWidth, kHeight)), out(CSize(kWidth, kHeight));
    FillTestCard(card);
    std::memset(background.GetBits(), 128, size_t(background.GetStride()) * kHeight);
    const size_t bytes = size_t(card.GetStride()) * kHeight;

    int frame = 0;
    for (auto _ : state) {
        // The effects work on the overlay itself, so each pass starts from a new copy of the card;
        // otherwise the filters would pile up.
        std::memcpy(overlay.GetBits(), card.GetBits(), bytes);
        clip.AttachMaskPlane(&overlay);
        clip.ApplyEffects(frame, &overlay);
        clip.ApplyTransparency(clip.ProgressAt(frame), &background, &overlay, &out);
        benchmark::DoNotOptimize(out.GetBits());
        benchmark::ClobberMemory();
        // 7 and 250 have no common factor, so all 250 frames are visited before one repeats: 245
        // is followed by 2.
        frame = (frame + 7) % 250;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The catalogue is a local object, so the global pointer to it must go before it does.
    SetFilterCatalogue(nullptr);
}
}

BENCHMARK(ApplyEffectsPal)->Unit(benchmark::kMillisecond);
