// A motion path file (".frh") as the path dialog opens it, then the path applied to a
// picture, saved and opened again.
#include "effects/path/Path.h"
#include "fuzz/FuzzSupport.h"
#include "media/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString file = fuzz::WriteScratch("path.frh", {data, size});
    CPath path;
    if (fuzz::Refused([&] { path.LoadFile(file); })) return 0;
    const auto picture = fuzz::SampleImage(10, 8);
    const CRect frame(0, 0, 10, 8);
    for (int t : {0, 3333, 10000}) path.Apply(t, &frame, picture.get(), TRUE);
    const CString copy = fuzz::Folder() + "saved.frh";
    if (fuzz::Refused([&] { path.SaveFile(copy); }) || fuzz::Refused([&] { CPath().LoadFile(copy); }))
        fuzz::Broken("a saved path file does not open");
    return 0;
}
