/*
 * Turns a row of interleaved three-byte pixels into a brightness plane and, on request, three
 * channel planes. Highway compiles Run once per instruction set by including the source again,
 * while the HWY_ONCE part is built a single time and picks the matching Run when called. Run takes
 * whole vectors first and finishes the row pixel by pixel.
 */
#include "lib/Zuapi/tools/ToolPlaneRow.h"

#include "lib/Zuapi/tools/ToolSupport.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "lib/Zuapi/tools/ToolPlaneRow.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace toolplanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void Run(const BYTE* bgr, int width, BYTE* luma, BYTE* blue, BYTE* green, BYTE* red)
{
    // ToolLuma in sixteen bits a lane: 255 * 256 + 128 still fits.
    const hn::ScalableTag<uint16_t> dw;
    const hn::Rebind<uint8_t, decltype(dw)> d8;
    const hn::Rebind<int16_t, decltype(dw)> di;
    const int n = int(hn::Lanes(dw));
    const auto kr = hn::Set(dw, 77), kg = hn::Set(dw, 150), kb = hn::Set(dw, 29), round = hn::Set(dw, 128);
    int x = 0;
    for (; x + n <= width; x += n) {
        hn::Vec<decltype(d8)> b, g, r;
        hn::LoadInterleaved3(d8, bgr + 3 * x, b, g, r);
        const auto sum = hn::Add(hn::Add(hn::Mul(hn::PromoteTo(dw, r), kr), hn::Mul(hn::PromoteTo(dw, g), kg)),
            hn::Add(hn::Mul(hn::PromoteTo(dw, b), kb), round));
        // The shifted sum is at most 65408 >> 8 = 255, so viewing it as signed keeps its value and
        // the narrowing never clips.
        hn::StoreU(hn::DemoteTo(d8, hn::BitCast(di, hn::ShiftRight<8>(sum))), d8, luma + x);
        // Only blue is tested, so green and red must be given whenever it is.
        if (blue) {
            hn::StoreU(b, d8, blue + x);
            hn::StoreU(g, d8, green + x);
            hn::StoreU(r, d8, red + x);
        }
    }
    // With 8 lanes and a width of 10, pixels 8 and 9 are done here.
    for (; x < width; ++x) {
        const BYTE* p = bgr + 3 * x;
        luma[x] = BYTE(hosttools::ToolLuma(p));
        if (blue) {
            blue[x] = p[0];
            green[x] = p[1];
            red[x] = p[2];
        }
    }
}

} // namespace HWY_NAMESPACE
} // namespace toolplanes
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace toolplanes {
HWY_EXPORT(Run);
} // namespace toolplanes

void ToolPlaneRow(const BYTE* bgr, int width, BYTE* luma, BYTE* blue, BYTE* green, BYTE* red)
{
    HWY_DYNAMIC_DISPATCH(toolplanes::Run)(bgr, width, luma, blue, green, red);
}
#endif
