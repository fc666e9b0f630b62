#pragma once
// Shared pieces of the host's tools: argument checks, the window, edge-repeating sampling
// and the sliding kernels that several tools build on. Every buffer is sized once per call.
#include "lib/Zuapi/tools/HostTool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hosttools {

// Returned when a view is not a usable 24-bit or 8-bit image: the source cannot be read.
constexpr int kToolBadImage = 16;

constexpr int kMinWindow = 3;
constexpr int kMaxWindow = 201;

// Half sizes of a window: a window of 2 * rx + 1 by 2 * ry + 1 pixels.
struct ToolWindow {
    int rx;
    int ry;
};

// The value at index, or fallback when the caller passed fewer values.
int ToolValue(const int* values, int valueCount, int index, int fallback);

// Window width and height from values 0 and 1, each clamped into 3..201 (even sizes round down
// to the odd size below, so 4 gives a window of 3).
ToolWindow ReadToolWindow(const int* values, int valueCount, int defaultSize);

// Both views hold the same kind (3 or 1 bytes a pixel) and size, with rows long enough.
bool ValidToolViews(const ToolImageView& src, const ToolImageView& dst);

inline BYTE* ToolRow(const ToolImageView& v, int y)
{
    return v.bits + std::ptrdiff_t(y) * v.stride;
}

inline int ClampIndex(int i, int n)
{
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

// Brightness of a blue, green, red pixel.
inline int ToolLuma(const BYTE* p)
{
    return (p[2] * 77 + p[1] * 150 + p[0] * 29 + 128) >> 8;
}

inline BYTE ClampByte(int v)
{
    return BYTE(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The source as the tools read it: when the host hands the same memory as source and
// destination, the source is copied once so that neighbours are read before they change.
class ToolSource {
public:
    ToolSource(const ToolImageView& src, const ToolImageView& dst);
    const ToolImageView& View() const { return m_view; }

private:
    ToolImageView m_view;
    std::vector<BYTE> m_copy;
};

// The brightness of every pixel (tightly packed rows of width bytes); 8-bit images are their bytes.
void ToolLumaPlane(const ToolImageView& src, std::vector<BYTE>& plane);

// (n + area / 2) / area for every n up to 255 * area + area / 2 (below 2^24) with areas up
// to 201 x 201 (below 2^16): a 64-bit multiply by 2^40 / area rounded up is exact there.
struct AreaDivide {
    uint64_t factor;
    uint32_t half;
    explicit AreaDivide(uint32_t area) : factor((uint64_t(1) << 40) / area + 1), half(area / 2) {}
    BYTE operator()(uint32_t sum) const { return BYTE((uint64_t(sum + half) * factor) >> 40); }
};

// Box mean over a window with edge-repeating samples, channels interleaved. temp holds the
// row sums of the window's rows; it is resized here (once per call). src and dst must not overlap.
void BoxMean(const BYTE* src, std::ptrdiff_t srcStride, BYTE* dst, std::ptrdiff_t dstStride, int width,
    int height, int channels, ToolWindow window, std::vector<uint32_t>& temp);

} // namespace hosttools
