#include "lib/Zuapi/tools/EmbossRow.h"

#include "lib/Zuapi/tools/ToolSupport.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "lib/Zuapi/tools/EmbossRow.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace embossrow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The Sobel slopes across and down (each in -1020..1020), weighed along the angle and divided
// by 1024 rounding towards zero, as the integer division does.
int Relief(const EmbossRowArgs& a, int x)
{
    const BYTE *u = a.up + x, *m = a.mid + x, *d = a.down + x;
    const int r = a.rx, r2 = 2 * a.rx;
    const int gx = (u[r2] + 2 * m[r2] + d[r2]) - (u[0] + 2 * m[0] + d[0]);
    const int gy = (d[0] + 2 * d[r] + d[r2]) - (u[0] + 2 * u[r] + u[r2]);
    return (gx * a.cx + gy * a.cy) / 1024;
}

void Run(const EmbossRowArgs& a)
{
    const hn::ScalableTag<int32_t> d32;
    const hn::Rebind<uint8_t, decltype(d32)> d8;
    const int n = int(hn::Lanes(d32)), r = a.rx, r2 = 2 * a.rx;
    const auto cx = hn::Set(d32, a.cx), cy = hn::Set(d32, a.cy), roundUp = hn::Set(d32, 1023);
    auto at = [&](const BYTE* row, int x) { return hn::PromoteTo(d32, hn::LoadU(d8, row + x)); };
    int x = 0;
    for (; x + n <= a.width; x += n) {
        const auto ul = at(a.up, x), uc = at(a.up, x + r), ur = at(a.up, x + r2);
        const auto dl = at(a.down, x), dc = at(a.down, x + r), dr = at(a.down, x + r2);
        const auto ml = at(a.mid, x), mr = at(a.mid, x + r2);
        const auto gx = hn::Sub(hn::Add(hn::Add(ur, dr), hn::ShiftLeft<1>(mr)), hn::Add(hn::Add(ul, dl), hn::ShiftLeft<1>(ml)));
        const auto gy = hn::Sub(hn::Add(hn::Add(dl, dr), hn::ShiftLeft<1>(dc)), hn::Add(hn::Add(ul, ur), hn::ShiftLeft<1>(uc)));
        const auto v = hn::Add(hn::Mul(gx, cx), hn::Mul(gy, cy));
        // Negative values come up by 1023 first, so the shift truncates towards zero.
        const auto relief = hn::ShiftRight<10>(hn::Add(v, hn::And(hn::ShiftRight<31>(v), roundUp)));
        // The byte conversion saturates, which is the clamp to 0..255.
        if (a.channels == 1) {
            hn::StoreU(hn::DemoteTo(d8, hn::Add(relief, hn::Set(d32, a.base[0]))), d8, a.out + x);
        } else {
            hn::StoreInterleaved3(hn::DemoteTo(d8, hn::Add(relief, hn::Set(d32, a.base[0]))),
                hn::DemoteTo(d8, hn::Add(relief, hn::Set(d32, a.base[1]))),
                hn::DemoteTo(d8, hn::Add(relief, hn::Set(d32, a.base[2]))), d8, a.out + 3 * x);
        }
    }
    for (; x < a.width; ++x) {
        const int relief = Relief(a, x);
        for (int c = 0; c < a.channels; ++c)
            a.out[x * a.channels + c] = hosttools::ClampByte(a.base[c] + relief);
    }
}

} // namespace HWY_NAMESPACE
} // namespace embossrow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace embossrow {
HWY_EXPORT(Run);
} // namespace embossrow

void EmbossRow(const EmbossRowArgs& args)
{
    HWY_DYNAMIC_DISPATCH(embossrow::Run)(args);
}
#endif
