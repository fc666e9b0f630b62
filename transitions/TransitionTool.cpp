/*
 * Turns a step of a transition into a progress value, hands the frames to the module's exported
 * function and then has the marked edge drawn. RenderStep throws on unfit frames, while Execute,
 * which can be called directly, repeats the check and returns quietly. A count of living tools
 * tells the last destructor to free the shared sample pictures.
 */
#include "transitions/TransitionTool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "media/Image.h"
#include "media/MyException.h"
#include "transitions/TransitionModule.h"

IMPLEMENT_DYNCREATE(CTransitionTool, CObject)

namespace {
// Raised by both constructors and lowered by the destructor; a new constructor must raise it too,
// or the pictures would go while tools still live.
int g_instances = 0;
constexpr LONG kUnusableFrames = 2;

bool HasPixels(const CImage* image)
{
    return image && image->GetBits() && image->GetSafeWidth() > 0 && image->GetSafeHeight() > 0;
}

bool SameSize(const CImage* a, const CImage* b)
{
    return a->GetSafeWidth() == b->GetSafeWidth() && a->GetSafeHeight() == b->GetSafeHeight();
}
}

bool TransitionFramesFit(const CImage* a, const CImage* b, const CImage* dst)
{
    // The pixel checks must come first, because SameSize follows its pointers without testing
    // them.
    return HasPixels(a) && HasPixels(b) && HasPixels(dst) && SameSize(a, b) && SameSize(a, dst) && dst != a &&
           dst != b;
}

CTransitionTool::CTransitionTool() { ++g_instances; }

CTransitionTool::CTransitionTool(HMODULE module, const TransitionParamBlock& block) : m_hModule(module)
{
    m_params.FromParamBlock(block);
    m_defaults = m_params;
    m_strName = m_params.m_strToolName;
    ++g_instances;
}

CTransitionTool::~CTransitionTool()
{
    for (auto& t : m_thumbnails) t.reset();
    if (--g_instances == 0) FreeSamplePictures();
}

int CTransitionTool::GetInstanceCount() { return g_instances; }

void CTransitionTool::RenderStep(CImage* a, CImage* b, int count, double position,
                                 const CTransitionParameters& params, CImage* dst)
{
    if (!TransitionFramesFit(a, b, dst)) throw new CMyException(kUnusableFrames);
    // Must precede StepToProgress, which takes the start and end percent from the working record.
    m_params = params;
    const int progress = StepToProgress(count, position);
    // Reverse exchanges the sources only; the progress still runs from start to end.
    if (params.m_bReverse)
        Execute(b, a, progress, params, dst);
    else
        Execute(a, b, progress, params, dst);
}

int CTransitionTool::StepToProgress(int count, double position) const
{
    // A course of one frame would divide by zero below.
    if (count < 2) return 0;
    const double start = m_params.m_nStartPercent, end = m_params.m_nEndPercent;
    // With 20 to 60 percent and 5 frames, position 1 gives 40 * 1 * 100 / 4 + 2000 = 3000, and the
    // last position, 4, gives 6000.
    const double v = (end - start) * position * 100.0 / (double(count) - 1.0) + start * 100.0;
    // Clamped while still a double: NaN and values past the int range convert safely.
    if (!(v > 0.0)) return 0;
    return v >= 10000.0 ? 10000 : int(v);
}

void CTransitionTool::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    if (!m_hModule || !TransitionFramesFit(a, b, dst)) return;
    TransitionParamBlock block;
    params.ToParamBlock(block);
    const auto execute = reinterpret_cast<TransitionExecuteFn>(GetProcAddress(m_hModule, kExecuteExport));
    if (!execute) return;
    const int width = a->GetSafeWidth(), height = a->GetSafeHeight();
    std::vector<BYTE> mask;
    // Mask rows are padded to 4 bytes, so a width of 5 takes 8. The supported flags decide here,
    // not the border size, and without either the module gets a null mask.
    if (params.m_bBorderSupported || params.m_bSmoothingSupported)
        mask.assign(size_t((width + 3) / 4 * 4) * size_t(height), 0);
    execute(width, height, a->GetBits(), b->GetBits(), std::clamp(progress, 0, 10000), &block, dst->GetBits(),
            mask.empty() ? nullptr : mask.data());
    if (!mask.empty()) ApplyEdgeMask(dst, mask.data(), params);
}
