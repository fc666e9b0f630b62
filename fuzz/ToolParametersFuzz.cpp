// A tool's own parameters as raw values (32 bytes each, any number given any content),
// then the tool run by the path its capabilities choose. Every value tool is fuzzed; the
// host's paste tool is not, since its own parameters are buffers by contract.
#include <vector>

#include "effects/ToolHostBridge.h"
#include "fuzz/FuzzSupport.h"
#include "media/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<CString> names = fuzz::ToolNames();
    fuzz::CInput in({data, size});
    const CString& name = names[in.Byte() % (names.size() - 1)];
    ToolHostSite* site = fuzz::Site();
    QVTOOL tool = QvCreateTool(site, name.c_str());
    if (!tool) return 0;
    const auto picture = fuzz::SampleImage(9, 7);
    WA* image = DibToImageBuffer(&picture->GetInfo()->bmiHeader, picture->GetBits(), in.Byte() % 2);
    FRAGMENT* fragment = CreateEmptyFrg(1);
    for (int k = 0, n = in.Byte() % 9; k < n; ++k) {
        const int number = in.Byte() % 8;
        BYTE value[QV_VALUE_SIZE];
        for (BYTE& b : value) b = in.Byte();
        QvSetParameter(site, tool, number, 0, value);
    }
    if (image && fragment) {
        const int mode = GetToolRunCaps(site, tool, image);
        if (mode == 0 && GetToolFragmentCaps(site, tool, image))
            RunToolOnFragment(site, tool, image, fragment, "", "");
        else if (mode == 0)
            RunToolInPlace(site, tool, image, fragment, "", "");
        else if (mode == 1)
            RunToolNewImage(site, tool, image, "", "");
    }
    QvDeleteTool(site, tool);
    DeleteFragment(fragment);
    ReleaseWA(image);
    return 0;
}
