#include "lib/Zuapi/tools/SharpKernel.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "lib/Zuapi/tools/SharpKernel.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace sharpkernel {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using namespace hosttools;

struct Rows {
    const BYTE *up, *mid, *down;
};

// Byte i of a row whose left and right neighbours' same bytes are at l and r.
int SharpByte(const Rows& s, int i, int l, int r, bool allNeighbours)
{
    int around = s.up[i] + s.down[i] + s.mid[l] + s.mid[r];
    if (!allNeighbours)
        return 5 * s.mid[i] - around;
    around += s.up[l] + s.up[r] + s.down[l] + s.down[r];
    return 9 * s.mid[i] - around;
}

// The pixels between the first and the last, whose neighbours lie in the row, a vector of
// bytes at a time: every channel byte is sharpened against the same byte of the neighbours,
// `ch` bytes away. Sixteen bits hold 9 x 255 and the sums; the byte conversion saturates,
// which is the clamp.
template <bool AllNeighbours>
void Inner(const Rows& s, int first, int end, int ch, BYTE* d)
{
    const hn::ScalableTag<int16_t> dw;
    const hn::Rebind<uint8_t, decltype(dw)> d8;
    const int n = int(hn::Lanes(dw));
    auto at = [&](const BYTE* row, int i) { return hn::BitCast(dw, hn::PromoteTo(hn::RebindToUnsigned<decltype(dw)>(), hn::LoadU(d8, row + i))); };
    const auto weight = hn::Set(dw, int16_t(AllNeighbours ? 9 : 5));
    int i = first;
    for (; i + n <= end; i += n) {
        auto around = hn::Add(hn::Add(at(s.up, i), at(s.down, i)), hn::Add(at(s.mid, i - ch), at(s.mid, i + ch)));
        if (AllNeighbours)
            around = hn::Add(around, hn::Add(hn::Add(at(s.up, i - ch), at(s.up, i + ch)), hn::Add(at(s.down, i - ch), at(s.down, i + ch))));
        hn::StoreU(hn::DemoteTo(d8, hn::Sub(hn::Mul(at(s.mid, i), weight), around)), d8, d + i);
    }
    for (; i < end; ++i)
        d[i] = ClampByte(SharpByte(s, i, i - ch, i + ch, AllNeighbours));
}

int Run(const ToolImageView& src, ToolImageView& dst, bool allNeighbours)
{
    const ToolSource source(src, dst);
    const ToolImageView& img = source.View();
    const int w = img.width, ch = img.bytesPerPixel;
    for (int y = 0; y < img.height; ++y) {
        const Rows s{ToolRow(img, ClampIndex(y + 1, img.height)), ToolRow(img, y), ToolRow(img, ClampIndex(y - 1, img.height))};
        BYTE* d = ToolRow(dst, y);
        // The first and last pixels repeat themselves as their missing neighbour.
        for (const int x : {0, w - 1}) {
            const int l = ClampIndex(x - 1, w) * ch, c0 = x * ch, r = ClampIndex(x + 1, w) * ch;
            for (int c = 0; c < ch; ++c)
                d[c0 + c] = ClampByte(SharpByte(s, c0 + c, l + c, r + c, allNeighbours));
        }
        if (w > 2) {
            if (allNeighbours)
                Inner<true>(s, ch, (w - 1) * ch, ch, d);
            else
                Inner<false>(s, ch, (w - 1) * ch, ch, d);
        }
    }
    return 0;
}

} // namespace HWY_NAMESPACE
} // namespace sharpkernel
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace sharpkernel {
HWY_EXPORT(Run);
} // namespace sharpkernel

namespace hosttools {

int Sharpen3x3(const ToolImageView& src, ToolImageView& dst, bool allNeighbours)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    return HWY_DYNAMIC_DISPATCH(sharpkernel::Run)(src, dst, allNeighbours);
}

} // namespace hosttools
#endif
