#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <QFile>
#include <QImage>
#include <QImageReader>

#include "lib/Orvex97/Call.h"

namespace {
// Enough for the largest picture allowed, as 32-bit pixels, in megabytes.
constexpr int kAllocationLimitMB = int(ORV_MAX_PIXELS * 4 / (1024 * 1024));

int DotsPerInch(int dotsPerMetre) { return int((int64_t(dotsPerMetre) * 254 + 5000) / 10000); }

// Opens the regular file of exactly this name; an error text when it cannot. Given
// the name itself, Qt would try other suffixes when the file is missing ("a" read as
// "a.png") and take a leading ':' for one of its resources.
CString OpenExactly(const char* path, QFile& file)
{
    // Non-blocking, so that a named pipe cannot hang the open.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return CString("The file could not be opened: ") + std::strerror(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "Not a file";
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return "The file could not be opened";
    }
    return CString();
}
// A bitmap file's rows are stored as they are (uncompressed or bit fields): a file too
// short for the rows its header announces is refused before anything is decoded, since
// the decoder would make up the missing pixels of a picture of any size. So is a bitmap
// whose header no bitmap has (an unknown header size or encoding, no width): the decoder
// would guess a picture from it, of millions of pixels from a hundred bytes. True for
// any other file. Answers why a file is refused, or nullptr.
const char* BitmapHeaderFault(QFile& file)
{
    static const char* const kShort = "The file is too short for the picture it announces";
    static const char* const kUnknown = "The file's bitmap header is not one a bitmap has";
    const QByteArray head = file.peek(14 + 40);
    if (head.size() < 14 + 12 || !head.startsWith("BM")) return nullptr;
    auto u16 = [&](int at) { return int64_t(BYTE(head[at])) | int64_t(BYTE(head[at + 1])) << 8; };
    auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    const int64_t infoSize = u32(14);
    int64_t width, height, bits, compression = 0;
    if (infoSize == 12) {
        width = u16(18), height = u16(20), bits = u16(24);
    } else if ((infoSize == 16 || infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 ||
                infoSize == 108 || infoSize == 124) && head.size() >= 14 + 40) {
        width = int32_t(u32(18)), height = int32_t(u32(22)), bits = u16(28), compression = u32(30);
        // The known encodings: plain, run-length 8 and 4, bit fields, JPEG, PNG, alpha bit fields.
        if (compression > 6 || width <= 0) return kUnknown;
    } else {
        return kUnknown;
    }
    if (infoSize > int64_t(file.size()) - 14) return kUnknown;
    // Run-length and embedded encodings can hold any size in a few bytes.
    if (compression != 0 && compression != 3 && compression != 6) return nullptr;
    if (width <= 0 || height == 0 || bits <= 0 || bits > 64) return nullptr;
    // Sides and depth of 31, 31 and 16 bits: the row length fits, the picture's bytes may not.
    const int64_t rowBytes = (width * bits + 31) / 32 * 4;
    const int64_t rows = height < 0 ? -height : height;
    const int64_t available = int64_t(file.size()) - 14 - infoSize;
    return available >= 0 && rows <= available / rowBytes ? nullptr : kShort;
}

// Hands the picture to the receiver row by row, each row converted on its own: no
// second full-size picture is made. Rows are counted from the bottom.
bool DeliverRows(CAbstractReadWA* reader, int call, const QImage& image, std::vector<BYTE>& row, orvex::ProgressScope& scope,
                 char** errorText)
{
    const int width = image.width(), height = image.height();
    const size_t pixels = size_t(width) * 3;
    // Bands of rows go through Qt's own conversion for formats without a direct one.
    constexpr int kBand = 64;
    QImage band;
    int bandTop = -1;
    for (int index = 0; index < height; ++index) {
        const int y = height - 1 - index;
        const uchar* in = image.constScanLine(y);
        BYTE* out = row.data();
        switch (image.format()) {
        case QImage::Format_BGR888:
            std::memcpy(out, in, pixels);
            break;
        case QImage::Format_RGB888:
            for (int x = 0; x < width; ++x) out[3 * x] = in[3 * x + 2], out[3 * x + 1] = in[3 * x + 1], out[3 * x + 2] = in[3 * x];
            break;
        case QImage::Format_RGB32:
            // 0xffRRGGBB in memory order: blue, green, red, then the unused byte.
            for (int x = 0; x < width; ++x) std::memcpy(out + 3 * x, in + 4 * x, 3);
            break;
        default: {
            if (bandTop < 0 || y < bandTop || y >= bandTop + band.height()) {
                bandTop = std::max(0, y - kBand + 1);
                QImage view(in - ptrdiff_t(y - bandTop) * image.bytesPerLine(), width, y - bandTop + 1,
                            image.bytesPerLine(), image.format());
                view.setColorTable(image.colorTable());
                band = view.convertToFormat(QImage::Format_BGR888);
                if (band.isNull()) return orvex::Fail(errorText, "Not enough memory for the picture") != 0;
            }
            std::memcpy(out, band.constScanLine(y - bandTop), pixels);
            break;
        }
        }
        if (reader->Row(call, 0, index, out)) return orvex::Fail(errorText, "The receiver refused a row") != 0;
        if (!scope.Step(index + 1, height)) return orvex::Fail(errorText, "Cancelled") != 0;
    }
    return true;
}
}

int Orv_ReadFile(CAbstractReadWA* reader, void*, const char* path, int type, CProgress* progress,
                 char** errorText, int)
{
    using namespace orvex;
    ClearError(errorText);
    if (!reader || !path) return Fail(errorText, "No reader or no file name");
    if (type != ORV_TYPE_RGB24) return Fail(errorText, "Only 24-bit pictures can be read");

    QImageReader::setAllocationLimit(kAllocationLimitMB);
    QFile device;
    if (const CString error = OpenExactly(path, device); !error.empty()) return Fail(errorText, error);
    if (const char* fault = BitmapHeaderFault(device)) return Fail(errorText, fault);
    QImageReader file(&device);
    // A file that is not what its name says is read for what it is, or not at all.
    file.setDecideFormatFromContent(true);
    if (!file.canRead()) return Fail(errorText, "Not a readable picture: " + file.errorString().toStdString());
    const QSize announced = file.size();
    if (announced.isValid() && !SaneSize(announced.width(), announced.height()))
        return Fail(errorText, "The picture is too big");

    ProgressScope scope(progress);
    if (!scope.Step(0, 1)) return Fail(errorText, "Cancelled");
    QImage image;
    if (!file.read(&image) || image.isNull())
        return Fail(errorText, "The picture could not be read: " + file.errorString().toStdString());
    if (!SaneSize(image.width(), image.height())) return Fail(errorText, "The picture is too big");

    const int call = NextCallNumber();
    const int width = image.width();
    const int height = image.height();
    if (reader->Begin(call, 0, 1) || reader->Page(call, 0, 0, 1) || reader->Size(call, 0, width, height) ||
        reader->Type(call, 0, ORV_TYPE_RGB24) ||
        reader->Resolution(call, 0, DotsPerInch(image.dotsPerMeterX()), DotsPerInch(image.dotsPerMeterY())))
        return Fail(errorText, "The receiver refused the picture");

    std::vector<BYTE> row(size_t(DibStride24(width)), 0);
    return DeliverRows(reader, call, image, row, scope, errorText) ? 1 : 0;
}
