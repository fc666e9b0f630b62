// A project file as the program opens it; what opens is drawn, rendered, copied, saved
// and must open again.
#include "fuzz/FuzzSupport.h"
#include "project/FrelDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Relative clip paths find the sample pictures.
    const CString path = fuzz::Folder() + "fuzz.frp";
    CFrelDoc doc(0);
    doc.SetProjectPath(path);
    if (fuzz::RefusedLoad({data, size}, [&](CArchive& ar) { doc.Serialize(ar); })) return 0;
    fuzz::DrawAndRender(doc);
    if (fuzz::Refused([&] { CFrelDoc copy(doc); })) fuzz::Broken("an open project cannot be copied");
    const std::vector<uint8_t> saved = fuzz::Stored([&](CArchive& ar) { doc.Serialize(ar); });
    CFrelDoc back(0);
    back.SetProjectPath(path);
    if (fuzz::RefusedLoad(saved, [&](CArchive& ar) { back.Serialize(ar); })) fuzz::Broken("a saved project does not open");
    if (back.GetClipCount() != doc.GetClipCount()) fuzz::Broken("a saved project opens with other clips");
    return 0;
}
