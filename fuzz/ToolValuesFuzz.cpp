// The tool host's value strings as a tool-backed filter passes them: a tool picked by the
// first byte (every filter's tool, the plug-in's and the host's paste tool), a value
// template and a value string from the input, run on a picture of 24 or 8 bits.
#include <cstring>
#include <vector>

#include "effects/ToolHostBridge.h"
#include "fuzz/FuzzSupport.h"

namespace {
// A bitmap of 9 x 7 pixels: 24 bits, or 8 bits with a palette made from one input byte.
struct Bitmap {
    std::vector<BYTE> header;  // the header and its palette
    std::vector<BYTE> bits;
};

Bitmap MakeBitmap(fuzz::CInput& in)
{
    const bool eight = in.Byte() % 2 == 1;
    const BYTE paletteStep = in.Byte();
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 9;
    h.biHeight = 7;
    h.biPlanes = 1;
    h.biBitCount = WORD(eight ? 8 : 24);
    const size_t stride = size_t(DibStride24(9)), stride8 = size_t(DibStride8(9));
    Bitmap b;
    b.header.resize(sizeof h + (eight ? 1024 : 0));
    std::memcpy(b.header.data(), &h, sizeof h);
    // A grey ramp (a grey buffer) for the step 0, a palette of colours otherwise.
    for (size_t i = sizeof h; i < b.header.size(); ++i) {
        const size_t entry = (i - sizeof h) / 4, channel = (i - sizeof h) % 4;
        b.header[i] = channel == 3 ? 0 : BYTE(entry + paletteStep * channel * entry);
    }
    b.bits.resize((eight ? stride8 : stride) * 7);
    for (size_t i = 0; i < b.bits.size(); ++i) b.bits[i] = BYTE(i * 37 + 5);
    return b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<CString> names = fuzz::ToolNames();
    fuzz::CInput in({data, size});
    const CString& name = names[in.Byte() % names.size()];
    Bitmap bitmap = MakeBitmap(in);
    const CString valueTemplate = in.Text();
    const CString values = in.Text();
    WA* image = DibToImageBuffer(bitmap.header.data(), bitmap.bits.data(), FALSE);
    if (!image) fuzz::Broken("a frame gives no image buffer");
    if (RunTool(fuzz::Site(), name, image, values, valueTemplate, nullptr))
        ImageBufferToDib(image, reinterpret_cast<BITMAPINFOHEADER*>(bitmap.header.data()), bitmap.bits.data());
    ReleaseWA(image);
    return 0;
}
