// The palette's animated thumbnails: every tool renders the same two sample pictures.
#include <algorithm>

#include "media/Image.h"
#include "transitions/TransitionTool.h"

namespace {
// Shared by all tools; exist while a tool does and thumbnails were asked for.
std::unique_ptr<CImage> g_sampleA, g_sampleB;

std::unique_ptr<CImage> LoadSample(UINT id, CSize size)
{
    const CImage full(id);
    return std::make_unique<CImage>(full, size);
}
}

CImage* CTransitionTool::GetPreviewFrame(int phase, CSize size)
{
    phase = std::clamp(phase, 0, kPreviewPhases - 1);
    if (!m_thumbnails[size_t(phase)]) BuildPreviewFrame(phase, size);
    return m_thumbnails[size_t(phase)].get();
}

void CTransitionTool::BuildPreviewFrame(int phase, CSize size)
{
    phase = std::clamp(phase, 0, kPreviewPhases - 1);
    // Samples of another size (a thumbnail size that changed without the palette
    // dropping them) are made anew rather than refused by the render.
    if (!g_sampleB || g_sampleB->GetSafeWidth() != size.cx || g_sampleB->GetSafeHeight() != size.cy) {
        auto a = LoadSample(kSampleBitmapA, size);
        auto b = LoadSample(kSampleBitmapB, size);
        g_sampleA = std::move(a);
        g_sampleB = std::move(b);
    }
    auto frame = std::make_unique<CImage>(size);
    RenderStep(g_sampleA.get(), g_sampleB.get(), kPreviewPhases, phase, m_defaults, frame.get());
    m_thumbnails[size_t(phase)] = std::move(frame);
}

void CTransitionTool::FreePreviewFrames()
{
    for (auto& t : m_thumbnails) t.reset();
    FreeSamplePictures();
}

void CTransitionTool::FreeSamplePictures()
{
    g_sampleA.reset();
    g_sampleB.reset();
}
