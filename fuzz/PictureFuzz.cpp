// A picture file as clips and frames read it: through the image library into the row
// receiver, and as a frame image, each then resampled into a frame.
#include <QImageReader>

#include "fuzz/FuzzSupport.h"
#include "lib/Orvex97/Orvex97.h"
#include "media/Image.h"
#include "media/ReadDIB.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No extension: the content decides what the file is.
    const CString file = fuzz::WriteScratch("picture", {data, size});
    // Pictures above a few megapixels are valid, only too slow to fuzz by the thousand.
    const QSize announced = QImageReader(QString::fromStdString(file)).size();
    if (announced.isValid() && int64_t(announced.width()) * announced.height() > (int64_t(1) << 22)) return 0;
    CImage frame(CSize(16, 12));
    CReadDIB reader;
    if (Orv_ReadFile(&reader, nullptr, file.c_str(), ORV_TYPE_RGB24, nullptr, nullptr, 1)) {
        std::unique_ptr<BITMAPINFOHEADER, void (*)(void*)> block(reader.TakeBitmap(), std::free);
        if (!block) fuzz::Broken("a picture that read gave no bitmap");
        frame.DrawFrom(block.get(), reinterpret_cast<const BYTE*>(block.get() + 1), TRUE);
    }
    fuzz::Refused([&] {
        CImage picture(file, FALSE);
        frame.DrawFrom(&picture.GetInfo()->bmiHeader, picture.GetBits(), FALSE);
    });
    return 0;
}
