/*
 * Fills frames with a repeatable pattern, copies their bytes for comparison and supplies the
 * recording tool's blend, so tests can detect a changed pixel.
 */
#include "TransitionsSupport.h"

#include <algorithm>

void FillPattern(CImage& image, int seed)
{
    const size_t n = size_t(image.GetStride()) * size_t(image.GetSafeHeight());
    BYTE* p = image.GetBits();
    // Seed 1 starts with 101, 108 and seed 2 with 202, 209: a fixed shift modulo 251.
    for (size_t i = 0; i < n; ++i) p[i] = BYTE((i * 7 + size_t(seed) * 101) % 251);
}

std::vector<BYTE> Bytes(const CImage& image)
{
    const BYTE* p = image.GetBits();
    return std::vector<BYTE>(p, p + size_t(image.GetStride()) * size_t(image.GetSafeHeight()));
}

CString FixtureFolder(const char* set) { return CString(FIXTURE_MODULES) + "/" + set; }

void CRecordingTool::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ++calls;
    lastA = a, lastB = b, lastProgress = progress, lastParams = params;
    // Each byte half-way between A and B, so a test can tell a render happened.
    const size_t n = size_t(dst->GetStride()) * size_t(dst->GetSafeHeight());
    // The sum is computed as int, so 250 + 250 does not overflow a byte.
    for (size_t i = 0; i < n; ++i) dst->GetBits()[i] = BYTE((a->GetBits()[i] + b->GetBits()[i]) / 2);
}
