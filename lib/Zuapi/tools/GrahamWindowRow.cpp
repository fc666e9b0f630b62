/*
 * Sums the samples of each pixel's window that are close in brightness, a vector of neighbouring
 * pixels per step. Highway compiles the namespace once per instruction set, and the exported
 * wrappers pick the one to run. Run turns the channel count into a template argument, so SumRow's
 * channel loops have a fixed length.
 */
#include "lib/Zuapi/tools/GrahamWindowRow.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "lib/Zuapi/tools/GrahamWindowRow.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace grahamrow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

template <int Channels>
void SumRow(const GrahamRowArgs& a)
{
    const hn::ScalableTag<int16_t> d;
    using V = hn::Vec<decltype(d)>;
    const int n = int(hn::Lanes(d));
    // The test below is a strict less-than, hence the extra one: with close 10 the limit is 11, so
    // a difference of 10 counts and 11 does not.
    const V limit = hn::Set(d, int16_t(a.close + 1)), one = hn::Set(d, 1);
    // The last step may overrun: at width 20 with 16 lanes, the second vector covers pixels 16 to
    // 31.
    for (int x = 0; x < a.width; x += n) {
        const V centre = hn::LoadU(d, a.centre + x);
        V count = hn::Zero(d);
        V sum[Channels];
        for (int c = 0; c < Channels; ++c)
            sum[c] = hn::Zero(d);
        for (int r = 0; r < a.rows; ++r) {
            const int16_t* l = a.luma[r] + x;
            const int16_t* ch[Channels];
            for (int c = 0; c < Channels; ++c)
                ch[c] = a.chan[c][r] + x;
            for (int t = 0; t < a.taps; ++t) {
                const auto close = hn::Lt(hn::Abs(hn::Sub(hn::LoadU(d, l + t), centre)), limit);
                count = hn::Add(count, hn::IfThenElseZero(close, one));
                // Worst case 128 samples of 255 give 32640, just under int16_t's 32767.
                for (int c = 0; c < Channels; ++c)
                    sum[c] = hn::Add(sum[c], hn::IfThenElseZero(close, hn::LoadU(d, ch[c] + t)));
            }
        }
        hn::StoreU(count, d, a.count + x);
        for (int c = 0; c < Channels; ++c)
            hn::StoreU(sum[c], d, a.sums[c] + x);
    }
}

void Run(const GrahamRowArgs& a)
{
    if (a.channels == 3)
        SumRow<3>(a);
    else
        SumRow<1>(a);
}

int Lanes()
{
    return int(hn::Lanes(hn::ScalableTag<int16_t>()));
}

} // namespace HWY_NAMESPACE
} // namespace grahamrow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace grahamrow {
HWY_EXPORT(Run);
HWY_EXPORT(Lanes);
} // namespace grahamrow

int GrahamRowPadding()
{
    // One vector of the target that runs: the last pixels' vector reads and writes past them.
    return HWY_DYNAMIC_DISPATCH(grahamrow::Lanes)();
}

void GrahamWindowRow(const GrahamRowArgs& args)
{
    HWY_DYNAMIC_DISPATCH(grahamrow::Run)(args);
}
#endif
