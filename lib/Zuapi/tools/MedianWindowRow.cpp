#include "lib/Zuapi/tools/MedianWindowRow.h"

#include <cstddef>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "lib/Zuapi/tools/MedianWindowRow.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace medianrow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Taps fixed, so that a row's samples are counted without a loop.
template <int Taps>
void RunTaps(const MedianRowArgs& a)
{
    const hn::ScalableTag<int8_t> ds;
    const hn::ScalableTag<uint8_t> du;
    using VS = hn::Vec<decltype(ds)>;
    using VU = hn::Vec<decltype(du)>;
    const int n = int(hn::Lanes(du)), rowCount = a.rowCount, bytes = a.bytes;
    const std::ptrdiff_t step = a.step;
    const int8_t* const* rows = a.rows;
    uint8_t* out = a.out;
    const VU sign = hn::Set(du, uint8_t(0x80)), atMost = hn::Set(du, uint8_t(a.half + 1));
    for (int i = 0; i < bytes; i += n) {
        VU m = hn::Zero(du);
        for (int bit = 128; bit > 0; bit >>= 1) {
            const VU cand = hn::Or(m, hn::Set(du, uint8_t(bit)));
            const VS candS = hn::BitCast(ds, hn::Xor(cand, sign));
            // Samples below the candidate, counted down from zero by the all-ones masks, in
            // two sums so that the additions need not wait on each other.
            VS below0 = hn::Zero(ds), below1 = hn::Zero(ds);
            for (int r = 0; r < rowCount; ++r) {
                const int8_t* p = rows[r] + i;
                for (int t = 0; t + 1 < Taps; t += 2) {
                    below0 = hn::Add(below0, hn::VecFromMask(ds, hn::Lt(hn::LoadU(ds, p + t * step), candS)));
                    below1 = hn::Add(below1, hn::VecFromMask(ds, hn::Lt(hn::LoadU(ds, p + (t + 1) * step), candS)));
                }
                if constexpr (Taps % 2 == 1)
                    below0 = hn::Add(below0, hn::VecFromMask(ds, hn::Lt(hn::LoadU(ds, p + (Taps - 1) * step), candS)));
            }
            const VU count = hn::BitCast(du, hn::Neg(hn::Add(below0, below1)));
            m = hn::IfThenElse(hn::Lt(count, atMost), cand, m);
        }
        hn::StoreU(m, du, out + i);
    }
}

void Run(const MedianRowArgs& a)
{
    switch (a.taps) {
    case 3: return RunTaps<3>(a);
    case 5: return RunTaps<5>(a);
    case 7: return RunTaps<7>(a);
    case 9: return RunTaps<9>(a);
    case 11: return RunTaps<11>(a);
    case 13: return RunTaps<13>(a);
    default: return RunTaps<15>(a);
    }
}

int Lanes()
{
    return int(hn::Lanes(hn::ScalableTag<uint8_t>()));
}

} // namespace HWY_NAMESPACE
} // namespace medianrow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace medianrow {
HWY_EXPORT(Run);
HWY_EXPORT(Lanes);
} // namespace medianrow

int MedianRowPadding()
{
    // One vector of the target that runs: the last bytes' vector reads and writes past them.
    return HWY_DYNAMIC_DISPATCH(medianrow::Lanes)();
}

void MedianWindowRow(const MedianRowArgs& args)
{
    HWY_DYNAMIC_DISPATCH(medianrow::Run)(args);
}
#endif
