// What the built-in classes share: they declare and render through the renderer table,
// the same code the shipped modules wrap.
#include <algorithm>
#include <cstring>

#include "media/Image.h"
#include "res/Strings.h"
#include "transitions/TransitionTool.h"
#include "transitions/render/RenderTable.h"

namespace {
// Reads `image` unchecked, so ExecuteBuiltIn calls it only once TransitionFramesFit has accepted
// the frames.
TrFrame FrameOf(const CImage* image)
{
    return {image->GetBits(), int(image->GetSafeWidth()), int(image->GetSafeHeight()), int(image->GetStride())};
}
}

void CTransitionTool::DeclareBuiltIn(const char* baseName, UINT nameId)
{
    // Set before the lookup, so a tool whose base name has no renderer still gets its name.
    m_strName = LoadString(nameId);
    const TrRenderer* renderer = FindTrRenderer(baseName);
    if (!renderer) return;
    TransitionParamBlock block;
    // A slot the renderer leaves unwritten then reads as 0, that is, as an unsupported feature.
    std::memset(&block, 0, sizeof block);
    renderer->declare(block);
    using B = TransitionParamBlock;
    m_params.m_bStartPoint = block[B::kStartPointUsed];
    m_params.m_bEndPoint = block[B::kEndPointUsed];
    m_params.m_bBorderSupported = block[B::kBorderSupported];
    m_params.m_bAngleSupported = block[B::kAngleSupported];
    m_params.m_bAngle45 = block[B::kAngle45Steps];
    m_params.m_bPushOutSupported = block[B::kPushOutSupported];
    m_params.m_bSmoothingSupported = block[B::kSmoothingSupported];
    m_params.m_bCustomSupported = block[B::kCustomCountSupported];
    // FromParamBlock decodes into a temporary, of which only the custom label, value and maximum
    // are kept.
    CTransitionParameters declared;
    declared.FromParamBlock(block);
    m_params.m_strCustomLabel = declared.m_strCustomLabel;
    m_params.m_nCustomValue = declared.m_nCustomValue;
    m_params.m_nCustomMax = declared.m_nCustomMax;
}

void CTransitionTool::ExecuteBuiltIn(const char* baseName, CImage* a, CImage* b, int progress,
                                     const CTransitionParameters& params, CImage* dst)
{
    const TrRenderer* renderer = FindTrRenderer(baseName);
    // Without a renderer or with frames that do not fit, `dst` is left untouched.
    if (!renderer || !TransitionFramesFit(a, b, dst)) return;
    TransitionParamBlock block;
    params.ToParamBlock(block);
    // Progress runs from 0 to 10000: -5 renders as 0 and 12000 as 10000.
    renderer->render(FrameOf(a), FrameOf(b), FrameOf(dst), std::clamp(progress, 0, 10000), block);
}
