/*
 * Takes a picture from a writer object and stores it under the given file name. Size, type, colour
 * table and resolution are asked for first, then the rows, which come bottom row first and are
 * turned into a top-down QImage. The image is encoded into a memory buffer, and that buffer goes
 * to disk in one atomic write. A nonzero answer from the writer or a refused progress step ends
 * the run with an error text.
 */
#include <cstring>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "lib/Orvex97/Call.h"
#include "lib/Orvex97/Formats.h"
#include "platform/win/AtomicWrite.h"

namespace {
// An inch is 0.0254 m, so dpi * 10000 / 254, and adding 127, half the divisor, rounds to nearest:
// 72 dpi gives 720127 / 254 = 2835. The 64-bit product cannot overflow.
int DotsPerMetre(int dpi) { return int((int64_t(dpi) * 10000 + 127) / 254); }
}

int Orv_WriteFile(CAbstractWriteWA* writer, void*, const char* path, int* state, CProgress* progress,
                  char** errorText, int)
{
    using namespace orvex;
    ClearError(errorText);
    // Optional for the caller, and left at 0 whatever the outcome.
    if (state) *state = 0;
    if (!writer || !path) return Fail(errorText, "No writer or no file name");
    // Settled before the writer is asked for anything, so an unknown file name costs no transfer.
    const QByteArray format = WriteFormatForPath(path);
    if (format.isEmpty()) return Fail(errorText, "No picture format is known for this file name");

    const int call = NextCallNumber();
    int count = 0, layers = 0, width = 0, height = 0, type = 0, xDpi = 0, yDpi = 0;
    if (writer->Count(call, 0, &count) || writer->Page(call, 0, 0, &layers) ||
        writer->Size(call, 0, &width, &height) || writer->Type(call, 0, &type))
        return Fail(errorText, "The picture could not be taken");
    if (count < 1) return Fail(errorText, "There is no picture to write");
    if (!SaneSize(width, height)) return Fail(errorText, "The picture size is not valid");
    if (type != ORV_TYPE_RGB24 && type != ORV_TYPE_INDEX8) return Fail(errorText, "The picture type is not valid");

    const bool rgb = type == ORV_TYPE_RGB24;
    QImage image(width, height, rgb ? QImage::Format_RGB888 : QImage::Format_Indexed8);
    if (image.isNull()) return Fail(errorText, "Not enough memory for the picture");
    if (!rgb) {
        // Four bytes an entry, red first, the fourth ignored: entry 2 is read from bytes 8, 9 and
        // 10.
        std::vector<BYTE> colours(256 * 4, 0);
        if (writer->Palette(call, 0, colours.data())) return Fail(errorText, "The colour table could not be taken");
        QList<QRgb> table(256);
        for (int i = 0; i < 256; ++i) table[i] = qRgb(colours[4 * i], colours[4 * i + 1], colours[4 * i + 2]);
        image.setColorTable(table);
    }
    if (writer->Resolution(call, 0, &xDpi, &yDpi)) return Fail(errorText, "The resolution could not be taken");
    if (xDpi > 0) image.setDotsPerMeterX(DotsPerMetre(xDpi));
    if (yDpi > 0) image.setDotsPerMeterY(DotsPerMetre(yDpi));

    {
        ProgressScope scope(progress);
        std::vector<BYTE> row(size_t(rgb ? DibStride24(width) : DibStride8(width)));
        for (int index = 0; index < height; ++index) {
            // Cleared for each row, so bytes the writer leaves untouched are 0 and not the
            // previous row's.
            std::fill(row.begin(), row.end(), BYTE(0));
            if (writer->Row(call, 0, index, row.data())) return Fail(errorText, "A row could not be taken");
            // Row 0 is the bottom row; the served rows are blue, green, red.
            BYTE* line = image.scanLine(height - 1 - index);
            if (rgb) {
                for (int x = 0; x < width; ++x) {
                    line[3 * x + 0] = row[3 * x + 2];
                    line[3 * x + 1] = row[3 * x + 1];
                    line[3 * x + 2] = row[3 * x + 0];
                }
            } else {
                // Just the width is copied: the row buffer and the scan line may each be padded
                // differently.
                std::memcpy(line, row.data(), size_t(width));
            }
            if (!scope.Step(index + 1, height)) return Fail(errorText, "Cancelled");
        }
    }

    // Encoded in memory first, so a failure never leaves half a file behind.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter encoder(&buffer, format);
    if (!encoder.write(image)) return Fail(errorText, "The picture could not be encoded: " + encoder.errorString().toStdString());
    buffer.close();
    CString error;
    if (!WriteFileAtomically(path, bytes.constData(), size_t(bytes.size()), &error)) return Fail(errorText, error);
    return 1;
}
