#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    image.convertTo(QImage::Format_BGR888);
    if (image.isNull() || image.format() != QImage::Format_BGR888)
        return Fail(errorText, "Not enough memory for the picture");

    const int call = NextCallNumber();
    const int width = image.width();
    const int height = image.height();
    if (reader->Begin(call, 0, 1) || reader->Page(call, 0, 0, 1) || reader->Size(call, 0, width, height) ||
        reader->Type(call, 0, ORV_TYPE_RGB24) ||
        reader->Resolution(call, 0, DotsPerInch(image.dotsPerMeterX()), DotsPerInch(image.dotsPerMeterY())))
        return Fail(errorText, "The receiver refused the picture");

    const size_t pixels = size_t(width) * 3;
    std::vector<BYTE> row(size_t(DibStride24(width)), 0);
    for (int index = 0; index < height; ++index) {
        // Row 0 is the bottom row.
        std::memcpy(row.data(), image.constScanLine(height - 1 - index), pixels);
        if (reader->Row(call, 0, index, row.data())) return Fail(errorText, "The receiver refused a row");
        if (!scope.Step(index + 1, height)) return Fail(errorText, "Cancelled");
    }
    return 1;
}
