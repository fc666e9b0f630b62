// The row receiver driven as any library might drive it: sizes, types and rows in any
// order and number, then the bitmap it gives taken as a frame.
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "media/Image.h"
#include "media/ReadDIB.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput in({data, size});
    CReadDIB reader;
    std::vector<BYTE> row;
    for (int step = 0; step < 64 && !in.Rest().empty(); ++step) {
        switch (in.Byte() % 4) {
        case 0: {
            // Sides up to a few hundred pixels, of any sign.
            const int w = in.Int(), h = in.Int();
            reader.Size(0, 0, w % 300, h % 300);
            break;
        }
        case 1: reader.Type(0, 0, in.Byte() % 2 ? ORV_TYPE_RGB24 : in.Int()); break;
        case 2: {
            const int index = in.Int() % 64;
            // A row as long as the widest the receiver can be given here.
            row.assign(size_t(DibStride24(300)), in.Byte());
            reader.Row(0, 0, index, row.data());
            break;
        }
        default: reader.Resolution(0, 0, in.Int(), in.Int()); break;
        }
    }
    std::unique_ptr<BITMAPINFOHEADER, void (*)(void*)> block(reader.TakeBitmap(), std::free);
    if (block) {
        CImage frame(CSize(8, 6));
        frame.DrawFrom(block.get(), reinterpret_cast<const BYTE*>(block.get() + 1), TRUE);
    }
    return 0;
}
