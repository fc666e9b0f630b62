/*
 * Holds what the image tools share: reading window settings, checking views, guarding against
 * overlapping buffers, extracting brightness and taking box means. Views have to pass
 * ValidToolViews before a ToolSource is built, because its address arithmetic and copy rely on
 * positive sizes and a stride that covers the row. BoxMean works in two stages, horizontal sums
 * per row kept in a ring, then vertical sums that slide down one row at a time.
 */
#include "lib/Zuapi/tools/ToolSupport.h"

#include "lib/Zuapi/tools/ToolPlaneRow.h"

#include <algorithm>
#include <cstring>

namespace hosttools {

int ToolValue(const int* values, int valueCount, int index, int fallback)
{
    if (!values || index < 0 || index >= valueCount)
        return fallback;
    return values[index];
}

static int WindowHalf(int size)
{
    size = std::clamp(size, kMinWindow, kMaxWindow);
    // An even size grows by one: 4 gives a half of 2, hence a window of 2 * 2 + 1 = 5, while 5
    // gives the same.
    return size / 2;
}

ToolWindow ReadToolWindow(const int* values, int valueCount, int defaultSize)
{
    return {WindowHalf(ToolValue(values, valueCount, 0, defaultSize)),
        WindowHalf(ToolValue(values, valueCount, 1, defaultSize))};
}

static bool ValidView(const ToolImageView& v)
{
    if (!v.bits || v.width <= 0 || v.height <= 0)
        return false;
    if (v.bytesPerPixel != 3 && v.bytesPerPixel != 1)
        return false;
    // Compared in 64 bits so that a huge width cannot overflow the product; a negative stride
    // fails here too.
    return int64_t(v.stride) >= int64_t(v.width) * v.bytesPerPixel;
}

bool ValidToolViews(const ToolImageView& src, const ToolImageView& dst)
{
    return ValidView(src) && ValidView(dst) && src.width == dst.width && src.height == dst.height
        && src.bytesPerPixel == dst.bytesPerPixel;
}

static bool Overlap(const ToolImageView& a, const ToolImageView& b)
{
    auto span = [](const ToolImageView& v, uintptr_t& lo, uintptr_t& hi) {
        lo = reinterpret_cast<uintptr_t>(v.bits);
        // The end is that of the last row's pixels, without its padding, so hi is one past the
        // last byte used.
        hi = lo + uintptr_t(v.stride) * uintptr_t(v.height - 1) + uintptr_t(v.width) * uintptr_t(v.bytesPerPixel);
    };
    uintptr_t alo, ahi, blo, bhi;
    span(a, alo, ahi);
    span(b, blo, bhi);
    // Both ranges are half-open, so buffers that merely touch do not count as overlapping.
    return alo < bhi && blo < ahi;
}

ToolSource::ToolSource(const ToolImageView& src, const ToolImageView& dst) : m_view(src)
{
    if (!Overlap(src, dst))
        return;
    const int rowBytes = src.width * src.bytesPerPixel;
    m_copy.resize(size_t(rowBytes) * size_t(src.height));
    for (int y = 0; y < src.height; ++y)
        std::memcpy(m_copy.data() + size_t(y) * size_t(rowBytes), ToolRow(src, y), size_t(rowBytes));
    // The view now points into m_copy, whose rows are packed without padding, so it is valid only
    // while that buffer lives.
    m_view.bits = m_copy.data();
    m_view.stride = rowBytes;
}

void ToolLumaPlane(const ToolImageView& src, std::vector<BYTE>& plane)
{
    const int w = src.width;
    plane.resize(size_t(w) * size_t(src.height));
    for (int y = 0; y < src.height; ++y) {
        const BYTE* s = ToolRow(src, y);
        BYTE* d = plane.data() + size_t(y) * size_t(w);
        // A single channel already is the brightness; three-channel rows pass null planes so that
        // only luma is written.
        if (src.bytesPerPixel == 1)
            std::memcpy(d, s, size_t(w));
        else
            ToolPlaneRow(s, w, d, nullptr, nullptr, nullptr);
    }
}

// Windows of at most this radius sum their row samples directly, a column offset at a time
// over the whole row, which vectorises; wider ones slide one sum along each channel.
constexpr int kDirectRowRadius = 3;

// Horizontal sums of 2 * rx + 1 samples of one row; only the first and last rx + 1 columns
// reach past an edge.
static void BoxRowSums(const BYTE* s, uint32_t* t, int width, int channels, int rx)
{
    // The width condition gives at least one column a full window and keeps the left and right
    // edge columns apart.
    if (rx <= kDirectRowRadius && width > 2 * rx) {
        const std::ptrdiff_t first = std::ptrdiff_t(rx) * channels, last = std::ptrdiff_t(width - rx) * channels;
        for (std::ptrdiff_t i = first; i < last; ++i)
            t[i] = s[i - first];
        // Starts at -rx + 1 because the loop above has already stored the samples at offset -rx.
        for (int dx = -rx + 1; dx <= rx; ++dx) {
            const BYTE* from = s + std::ptrdiff_t(dx) * channels;
            for (std::ptrdiff_t i = first; i < last; ++i)
                t[i] += from[i];
        }
        auto edge = [&](int x) {
            for (int c = 0; c < channels; ++c) {
                uint32_t sum = 0;
                for (int dx = -rx; dx <= rx; ++dx)
                    sum += s[ClampIndex(x + dx, width) * channels + c];
                t[x * channels + c] = sum;
            }
        };
        for (int x = 0; x < rx; ++x) {
            edge(x);
            edge(width - 1 - x);
        }
        return;
    }
    // Between these bounds neither the entering nor the leaving column needs clamping. For width
    // 20 and rx 4 they are 4 and 15, and x = 14 adds column 19, the last. For width 6 both are 4,
    // so the middle loop is empty.
    const int inner0 = std::min(rx, width), inner1 = std::max(inner0, width - rx - 1);
    for (int c = 0; c < channels; ++c) {
        uint32_t sum = 0;
        for (int dx = -rx; dx <= rx; ++dx)
            sum += s[ClampIndex(dx, width) * channels + c];
        // Stores the sum for x before moving it on to x + 1, so sum must hold the window of x on
        // entry.
        auto step = [&](int x) {
            t[x * channels + c] = sum;
            sum += s[ClampIndex(x + rx + 1, width) * channels + c];
            sum -= s[ClampIndex(x - rx, width) * channels + c];
        };
        int x = 0;
        for (; x < inner0; ++x)
            step(x);
        const std::ptrdiff_t in = std::ptrdiff_t(rx + 1) * channels, out = std::ptrdiff_t(rx) * channels;
        for (; x < inner1; ++x) {
            const std::ptrdiff_t i = std::ptrdiff_t(x) * channels + c;
            t[i] = sum;
            sum += s[i + in];
            sum -= s[i - out];
        }
        for (; x < width; ++x)
            step(x);
    }
}

void BoxMean(const BYTE* src, std::ptrdiff_t srcStride, BYTE* dst, std::ptrdiff_t dstStride, int width,
    int height, int channels, ToolWindow window, std::vector<uint32_t>& temp)
{
    const int rx = window.rx, ry = window.ry;
    const size_t rowLen = size_t(width) * size_t(channels);
    // The row sums of the window's rows and the next one, row r in slot r % ringRows: a row
    // leaves the window at most 2 * ry + 1 rows after the newest came in.
    const int ringRows = std::min(2 * ry + 2, height);
    // The extra row at the end holds the vertical accumulators. With ry = 1 the ring has 4 slots:
    // going from y = 3 to 4 adds row 5 (slot 1) and drops row 2 (slot 2), which must still be
    // there.
    temp.resize(rowLen * size_t(ringRows) + rowLen);
    uint32_t* acc = temp.data() + rowLen * size_t(ringRows);
    auto sums = [&](int r) { return temp.data() + size_t(r % ringRows) * rowLen; };
    int newest = -1;
    auto bring = [&](int r) { // rows come in order, each once
        for (; newest < r; ++newest)
            BoxRowSums(src + std::ptrdiff_t(newest + 1) * srcStride, sums(newest + 1), width, channels, rx);
    };

    // Vertical sums of those, one accumulator per column and channel.
    const AreaDivide divide(uint32_t(2 * rx + 1) * uint32_t(2 * ry + 1));
    std::fill(acc, acc + rowLen, 0u);
    for (int dy = -ry; dy <= ry; ++dy) {
        // Rows above the image count as row 0, which is therefore added ry + 1 times but summed
        // only once.
        const int r = ClampIndex(dy, height);
        bring(r);
        const uint32_t* t = sums(r);
        for (size_t i = 0; i < rowLen; ++i)
            acc[i] += t[i];
    }
    for (int y = 0; y < height; ++y) {
        BYTE* d = dst + std::ptrdiff_t(y) * dstStride;
        for (size_t i = 0; i < rowLen; ++i)
            d[i] = divide(acc[i]);
        const int inRow = ClampIndex(y + ry + 1, height), outRow = ClampIndex(y - ry, height);
        // The same row entering and leaving changes nothing, as in an image one row high.
        if (inRow == outRow)
            continue;
        // Must come before the sums are read, since it fills the entering row's slot; the leaving
        // row lies in another slot and survives.
        bring(inRow);
        const uint32_t* in = sums(inRow);
        const uint32_t* out = sums(outRow);
        for (size_t i = 0; i < rowLen; ++i)
            acc[i] = acc[i] + in[i] - out[i];
    }
}

} // namespace hosttools
