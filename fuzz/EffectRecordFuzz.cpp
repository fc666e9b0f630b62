// The records a video clip carries, read as the clip reads them (no class tag; the first
// byte picks the record): filters, keys, motion paths and titles, each then used on
// pictures as the clip uses it, stored, and read back.
#include <functional>

#include "effects/filters/Filter.h"
#include "effects/key/TranspParameters.h"
#include "effects/key/Transparency.h"
#include "effects/path/Path.h"
#include "effects/path/PathParameters.h"
#include "effects/text/TextParameters.h"
#include "fuzz/FuzzSupport.h"
#include "media/Image.h"

namespace {
template <class Record>
void Use(std::span<const uint8_t> data, const std::function<void(Record&)>& use)
{
    Record record;
    if (fuzz::RefusedLoad(data, [&](CArchive& ar) { record.Serialize(ar); })) return;
    fuzz::Refused([&] { use(record); });
    const std::vector<uint8_t> stored = fuzz::Stored([&](CArchive& ar) { record.Serialize(ar); });
    Record back;
    if (fuzz::RefusedLoad(stored, [&](CArchive& ar) { back.Serialize(ar); })) fuzz::Broken("a stored record does not read back");
}

void Nothing(CObject&) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput in({data, size});
    const int kind = in.Byte() % 7;
    const std::span<const uint8_t> rest = in.Rest();
    const auto picture = fuzz::SampleImage(12, 9);
    switch (kind) {
    case 0:
        Use<CFilter>(rest, [&](CFilter& f) {
            for (int t : {0, 5000, 10000}) f.Process(nullptr, &f.m_values, t, picture.get());
        });
        break;
    case 1:
        Use<CTransparency>(rest, [&](CTransparency& key) {
            const auto background = fuzz::SampleImage(12, 9), out = fuzz::SampleImage(12, 9);
            for (int t : {0, 5000, 10000}) key.Apply(t, background.get(), picture.get(), out.get());
        });
        break;
    case 2:
        Use<CPath>(rest, [&](CPath& path) {
            const CRect frame(0, 0, 12, 9);
            for (int t : {0, 5000, 10000}) path.Apply(t, &frame, picture.get(), TRUE);
        });
        break;
    case 3: Use<CFilterParameters>(rest, Nothing); break;
    case 4: Use<CTranspParameters>(rest, Nothing); break;
    case 5: Use<CPathParameters>(rest, Nothing); break;
    default: Use<CTextParameters>(rest, Nothing); break;
    }
    return 0;
}
