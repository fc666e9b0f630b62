/*
 * Loads a bitmap file from the program folder into an image that must already have its pixels.
 * Both headers and the file length are checked first, and the image is drawn to only after the
 * last read has succeeded.
 */
#include "transitions/SamplePictures.h"

#include <vector>

#include "media/Image.h"
#include "platform/framework/File.h"
#include "platform/win/Folders.h"

namespace {
constexpr UINT kFileHeaderSize = 14;
// Sample pictures are small; anything larger is not one of ours.
constexpr LONG kLargestSide = 16384;
}

BOOL ReadSamplePicture(const char* fileName, CImage* out)
{
    if (!fileName || !out || !out->GetBits()) return FALSE;
    CFile file;
    if (!file.Open(GetProgramFolder() + fileName, CFile::modeRead)) return FALSE;
    BYTE fileHeader[kFileHeaderSize];
    BITMAPINFOHEADER header;
    if (file.Read(fileHeader, kFileHeaderSize) != kFileHeaderSize || fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return FALSE;
    if (file.Read(&header, sizeof header) != sizeof header) return FALSE;
    if (header.biSize < sizeof header || header.biBitCount != 24 || header.biCompression != BI_RGB ||
        header.biPlanes != 1 || header.biWidth <= 0 || header.biHeight <= 0 || header.biWidth > kLargestSide ||
        header.biHeight > kLargestSide)
        return FALSE;
    // The rows follow the header directly.
    const ULONGLONG stride = (ULONGLONG(header.biWidth) * 3 + 3) / 4 * 4;
    // Rows are padded to 4 bytes: a width of 5 takes 15 bytes, stored as 16. With both sides at
    // the limit the product still fits the UINT used for reading.
    const ULONGLONG bytes = stride * ULONGLONG(header.biHeight);
    // Tested before the buffer is allocated, so a short file that claims large sides costs no
    // memory.
    if (file.GetLength() < kFileHeaderSize + sizeof header + bytes) return FALSE;
    std::vector<BYTE> bits(static_cast<size_t>(bytes));
    if (file.Read(bits.data(), UINT(bytes)) != UINT(bytes)) return FALSE;
    out->DrawFrom(&header, bits.data(), TRUE);
    return TRUE;
}
