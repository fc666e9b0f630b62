/*
 * Runs a named tool of the tool host on an image, and converts between device-independent bitmaps
 * and the host's image buffers. RunTool creates the tool, asks for its run mode and takes one of
 * three paths: in place, through a new output image, or on a fragment. Each path sets the
 * parameters first, turns the value string into numbered parameters with the help of the template,
 * and then executes. The fragment path works on a separate piece and has InsertFragment put the
 * result back into the image. Errors travel as host codes with 0 for success, and RunTool leaves
 * the code of its run for GetToolLastError.
 */
#include "effects/ToolHostBridge.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "res/Strings.h"

namespace {

// Shared by the whole process. A run that reaches one of the three paths overwrites it, with 0 on
// success.
int g_lastError = 0;

const char kInsertTool[] = "#Insert_Tool";

// The host is given the address of this function's own copy, which is gone when the call returns.
int SetInt(ToolHostSite* site, QVTOOL tool, int id, int value) { return QvSetParameter(site, tool, id, 0, &value); }
// Passes the address of the pointer, not the pointer itself. Clearing a parameter therefore means
// passing the address of a null pointer, and T has to be named then because it cannot be deduced
// from nullptr.
template <class T>
int SetPtr(ToolHostSite* site, QVTOOL tool, int id, T* value)
{
    return QvSetParameter(site, tool, id, 0, &value);
}

// Sums of coordinates are formed in 64 bits and brought back here, so a too large one stops at the
// limit instead of wrapping.
int ClampToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsOpening(char c) { return c == '(' || c == '[' || c == '{'; }
bool IsClosing(char c) { return c == ')' || c == ']' || c == '}'; }

// The leading decimal digits of `text` from `i`; anything else ends the number.
int32_t Digits(const CString& text, size_t i)
{
    // The limit is applied after each digit, so a number of any length ends at INT_MAX without
    // overflow. "12px" gives 12; text without a leading digit, such as "-5", gives 0.
    int64_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = std::min<int64_t>(n * 10 + (text[i] - '0'), INT_MAX);
    return int32_t(n);
}

// The comma-separated numbers of a value; false when there are fewer than `count`.
bool Numbers(const CString& text, int count, int32_t* out)
{
    size_t i = 0;
    for (int k = 0; k < count; ++k) {
        // A number with no comma after it sets i one past the size, so asking for another fails:
        // "10,20" has no third number. "10,20," does have one, which is empty and reads as 0.
        // Numbers beyond the count are ignored.
        if (i > text.size()) return false;
        while (i < text.size() && IsBlank(text[i])) ++i;
        out[k] = Digits(text, i);
        const size_t comma = text.find(',', i);
        i = comma == CString::npos ? text.size() + 1 : comma + 1;
    }
    return true;
}

} // namespace

int GetToolLastError() { return g_lastError; }

// Turns an exception from the constructor, such as a failed allocation, into a null result that
// the callers test for.
WA* CreateImageBuffer(int kind, int width, int height, const BYTE* planes, const BYTE* rows)
{
    try {
        return new WA(kind, width, height, planes, rows);
    } catch (...) {
        return nullptr;
    }
}

// Takes the next pair from the template and the values and moves both pointers past it, so it is
// called until it returns false. With "%d,%p" and "5,(10,20)" the first call gives "%d" and "5",
// the second "%p" and "10,20".
bool NextToolValue(const char*& t, const char*& v, CString& item, CString& value)
{
    item.clear();
    value.clear();
    if (!t || !v) return false;
    while (*t && *t != '%') ++t;
    // Whichever string ends first ends the pairing. An empty value between two commas still counts
    // as a value.
    if (!*t || !*v) return false;
    while (*t && !IsBlank(*t) && *t != ',') {
        // Items and values are cut at 31 characters, but the pointer still runs over the rest so
        // that the next pair starts in the right place.
        if (item.size() < 31) item += *t;
        ++t;
    }
    while (IsBlank(*v)) ++v;
    if (IsOpening(*v)) {
        // The outer bracket is already consumed, so the closing bracket met at depth 0 is its
        // partner. "((1),2)" gives "(1),2": inner brackets and commas belong to the value. The
        // kinds of bracket are not told apart.
        int depth = 0;
        for (++v; *v; ++v) {
            if (IsOpening(*v)) ++depth;
            else if (IsClosing(*v) && depth-- == 0) {
                ++v;
                break;
            }
            if (value.size() < 31) value += *v;
        }
        while (*v && *v != ',') ++v;
    } else {
        for (; *v && *v != ','; ++v)
            if (value.size() < 31) value += *v;
    }
    if (*v == ',') ++v;
    return true;
}

// Writes the value in the binary form the host expects. False means an unknown item or too few
// numbers; the buffer has been zeroed by then.
bool ParseToolValue(const CString& item, const CString& value, BYTE out[QV_VALUE_SIZE])
{
    std::memset(out, 0, QV_VALUE_SIZE);
    int32_t n[4] = {};
    if (item == "%d") {
        n[0] = Digits(value, 0);
        std::memcpy(out, n, 4);
    } else if (item == "%s") {
        // One byte fewer than the buffer is copied, so the zero fill always leaves a terminator.
        std::memcpy(out, value.data(), std::min<size_t>(value.size(), QV_VALUE_SIZE - 1));
    } else if (item == "%c") {
        if (!Numbers(value, 3, n)) return false;
        // Red goes into the lowest byte: "255,128,0" becomes 0x0080FF. Only the low eight bits of
        // each number count, so 256 becomes 0.
        const COLORREF c = COLORREF(n[0] & 0xFF) | COLORREF(n[1] & 0xFF) << 8 | COLORREF(n[2] & 0xFF) << 16;
        std::memcpy(out, &c, 4);
    } else if (item == "%p" || item == "%r") {
        // A point takes two numbers and 8 bytes, a rectangle four numbers and 16 bytes.
        const int count = item == "%p" ? 2 : 4;
        if (!Numbers(value, count, n)) return false;
        std::memcpy(out, n, size_t(count) * 4);
    } else {
        return false;
    }
    return true;
}

// The position of a pair is the number of its parameter, starting at 0. A value that cannot be
// converted ends the passing and still returns 0, while a refusal by the host returns its code.
// Parameters set before that stay set.
int PassToolValues(ToolHostSite* site, QVTOOL tool, const CString& values, const CString& valueTemplate)
{
    const char* t = valueTemplate.c_str();
    const char* v = values.c_str();
    CString item, value;
    for (int number = 0; NextToolValue(t, v, item, value); ++number) {
        BYTE converted[QV_VALUE_SIZE];
        if (!ParseToolValue(item, value, converted)) break;
        if (const int r = QvSetParameter(site, tool, number, 0, converted)) return r;
    }
    return 0;
}

int GetToolFragmentCaps(ToolHostSite* site, QVTOOL tool, const WA* image)
{
    return QvGetCapsFlags(site, tool, WAKindIndex(image ? image->m_nKind : 0)) & QV_CAPS_FRAGMENT_MASK;
}

// The first query is made with index 0, and an answer of 3, 4 or 5 holds for any image. With other
// answers the mode depends on the kind of the image and is asked for again; without an image, kind
// 0 is used.
int GetToolRunCaps(ToolHostSite* site, QVTOOL tool, const WA* image)
{
    const int c = QvGetCapsFlags(site, tool, 0) & QV_CAPS_RUN_MASK;
    if (c == 3 || c == 4 || c == 5) return c;
    return QvGetCapsFlags(site, tool, WAKindIndex(image ? image->m_nKind : 0)) & QV_CAPS_RUN_MASK;
}

// The first error sticks: once r is set, the remaining parameters are skipped and that code is
// returned.
int SetStandardToolParams(ToolHostSite* site, QVTOOL tool, FRAGMENT* fragment, WA* image)
{
    int r = SetInt(site, tool, TP_MODE, GetToolFragmentCaps(site, tool, image) ? 2 : 1);
    if (!r) r = SetPtr(site, tool, TP_IMAGE, image);
    if (!r) r = SetPtr(site, tool, TP_FRAGMENT, fragment);
    for (int id : {-9, -13, -14})
        if (!r) r = SetInt(site, tool, id, 0);
    return r;
}

int ExecuteTool(ToolHostSite* site, QVTOOL tool) { return QvToolExecute(site, tool, 1, 2); }

// The tool gets the image itself, so the result needs no copying back. The mask is set to null
// before the values are passed.
int RunToolInPlace(ToolHostSite* site, QVTOOL tool, WA* image, FRAGMENT* fragment, const CString& values,
                   const CString& valueTemplate)
{
    int r = SetStandardToolParams(site, tool, fragment, image);
    if (!r) r = SetPtr<FRAGMENT>(site, tool, TP_MASK, nullptr);
    if (!r) r = PassToolValues(site, tool, values, valueTemplate);
    if (!r) r = ExecuteTool(site, tool);
    return r;
}

// For tools that put their result into an image of their own. The output is fetched after the run
// and its pixels are copied over the given image, so the caller finds the result where the
// in-place path would leave it.
int RunToolNewImage(ToolHostSite* site, QVTOOL tool, WA* image, const CString& values, const CString& valueTemplate)
{
    int r = SetPtr(site, tool, TP_IMAGE, image);
    if (!r) r = SetInt(site, tool, -9, 0);
    if (!r) r = SetPtr<WA>(site, tool, TP_OUTPUT_IMAGE, nullptr);
    if (!r) r = PassToolValues(site, tool, values, valueTemplate);
    if (r) return r;
    if ((r = QvToolExecute(site, tool, 0, 2)) != 0) {
        // Clearing the parameter is a host call too, so it is made with the error frozen, and r
        // still holds the code of the failed run.
        QvFreezeError(site);
        SetPtr<WA>(site, tool, TP_OUTPUT_IMAGE, nullptr);
        QvUnfreezeError(site);
        return r;
    }
    WA* output = nullptr;
    if ((r = QvGetParameter(site, tool, TP_OUTPUT_IMAGE, 0, &output)) != 0) return r;
    // A run without an output counts as a success and leaves the image unchanged.
    if (!output) return 0;
    // An output that has no image to go to is an error. If the output is the image itself, the
    // pixels are already in place and no copy is made.
    if (output != image && !image) {
        r = TOOLERR_BAD_MODE;
    } else if (output != image) {
        WAINFO info{};
        image->GetInfo(&info);
        WAINFO out{};
        output->GetInfo(&out);
        // An output of another kind or size cannot stand for the image.
        if (out.kind != info.kind || out.width != info.width || out.height != info.height)
            r = TOOLERR_BAD_MODE;
        else
            WA::Copy(image, WAPOINT{0, 0}, output, WAPOINT{0, 0}, info.width, info.height, 0);
    }
    // Gives up the reference fetched above and then clears the host's parameter, whether or not
    // the output could be used.
    ReleaseWA(output);
    QvFreezeError(site);
    SetPtr<WA>(site, tool, TP_OUTPUT_IMAGE, nullptr);
    QvUnfreezeError(site);
    return r;
}

// Makes an image of the given size with the kind and palette of the image the tool currently
// holds, so TP_IMAGE has to be set first. The caller has to release the result.
WA* CreateMatchingImage(ToolHostSite* site, QVTOOL tool, int width, int height)
{
    WA* image = nullptr;
    if (const int r = QvGetParameter(site, tool, TP_IMAGE, 0, &image)) {
        g_lastError = r;
        return nullptr;
    }
    if (!image) return nullptr;
    const int kind = image->m_nKind;
    // Three planes of 256 bytes: entry i has its red at i, its green at 256 + i and its blue at
    // 512 + i. Entries the palette does not have stay black.
    BYTE planes[768] = {};
    if (kind != WA_KIND_RGB) {
        PALETTEENTRY entries[256] = {};
        const int n = image->GetPaletteEntries(0, 256, entries);
        for (int i = 0; i < n; ++i) {
            planes[i] = entries[i].peRed;
            planes[256 + i] = entries[i].peGreen;
            planes[512 + i] = entries[i].peBlue;
        }
    }
    // Released only now, after the kind and the palette have been read from it.
    ReleaseWA(image);
    return CreateImageBuffer(kind, width, height, kind != WA_KIND_RGB ? planes : nullptr);
}

// Puts source into destination at the place given by fragment, by running the host's insert tool
// with the source as parameter 0 and the mask as parameter 1. The caller keeps ownership of all
// four objects.
int InsertFragment(ToolHostSite* site, WA* destination, FRAGMENT* fragment, WA* source, WA* mask)
{
    // A zero in the low 16 bits means that the insert tool is not registered, so an error text is
    // set and no tool is created.
    if ((QvGetRegToolIDNumber(site, kInsertTool) & 0xFFFF) == 0) {
        QvSetErrorString(site, 0, LoadString(280).c_str());
        return TOOLERR_NO_INSERT_TOOL;
    }
    QVTOOL tool = QvCreateTool(site, kInsertTool);
    if (!tool) return TOOLERR_NO_OUT_FRAGMENT;
    int r = SetInt(site, tool, TP_MODE, GetToolFragmentCaps(site, tool, destination) ? 2 : 1);
    if (!r) r = SetPtr(site, tool, TP_IMAGE, destination);
    if (!r) r = SetPtr(site, tool, TP_FRAGMENT, fragment);
    for (int id : {-9, -13, -14})
        if (!r) r = SetInt(site, tool, id, 0);
    if (!r) r = SetPtr(site, tool, 0, source);
    if (!r) r = SetPtr(site, tool, 1, mask);
    if (!r) r = ExecuteTool(site, tool);
    QvDeleteTool(site, tool);
    return r;
}

// Works in stages: ask the tool for its output fragment, give it an empty piece and mask of that
// extent, run it, fetch both back, work out the position and insert the piece through its mask.
// The parameters have to be set before the output fragment can be asked for.
int RunToolOnFragment(ToolHostSite* site, QVTOOL tool, WA* image, FRAGMENT* fragment, const CString& values,
                      const CString& valueTemplate)
{
    int r = SetStandardToolParams(site, tool, fragment, image);
    if (!r) r = SetInt(site, tool, -2, 0);
    if (!r) r = SetInt(site, tool, -13, 0);
    if (r) return r;

    FRAGMENT* out = nullptr;
    QvGetOutFrg(site, tool, &out);
    if (!out) return TOOLERR_NO_OUT_FRAGMENT;
    FRGRECT b{};
    GetFragmentBoundRect(out, &b);
    DeleteFragment(out);
    // The piece starts at 0, so a fragment further to the right needs its offset added: x 10 and
    // width 50 give 60. With x at -5 the width stays 50.
    const int W = ClampToInt(b.x > 0 ? int64_t(b.width) + b.x : b.width);
    const int H = ClampToInt(b.y > 0 ? int64_t(b.height) + b.y : b.height);

    WA* piece = CreateMatchingImage(site, tool, W, H);
    if (!piece) return TOOLERR_NO_IMAGE;
    const FRGRECT maskRect{0, 0, W, H};
    FRAGMENT* mask = CreateEmptyMask(&maskRect);
    if (!mask) {
        ReleaseWA(piece);
        return TOOLERR_NO_IMAGE;
    }
    r = SetPtr(site, tool, TP_MASK, mask);
    // Dropped before the result is tested, so no path leaks it; the mask fetched after the run is
    // a separate reference.
    DeleteFragment(mask);
    if (r) {
        ReleaseWA(piece);
        return r;
    }
    r = SetPtr(site, tool, TP_OUTPUT_IMAGE, piece);
    ReleaseWA(piece); // the host holds its own
    if (r) return r;

    if ((r = PassToolValues(site, tool, values, valueTemplate)) != 0) return r;
    if ((r = QvToolExecute(site, tool, 1, 2)) != 0) return r;

    WA* result = nullptr;
    FRAGMENT* resultMask = nullptr;
    // Both are read back from the host, because the tool may have set other objects than those it
    // was given.
    r = QvGetParameter(site, tool, TP_OUTPUT_IMAGE, 0, &result);
    if (!r) r = QvGetParameter(site, tool, TP_MASK, 0, &resultMask);
    auto releaseResult = [&] {
        ReleaseWA(result);
        DeleteFragment(resultMask);
    };
    if (r) {
        releaseResult();
        return r;
    }
    // This comes after both have been fetched, since afterwards the host no longer has them to
    // give.
    QvFreezeError(site);
    SetPtr<WA>(site, tool, TP_OUTPUT_IMAGE, nullptr);
    SetPtr<FRAGMENT>(site, tool, TP_MASK, nullptr);
    QvUnfreezeError(site);

    FRAGMENT* given = nullptr; // the host's own: only asked whether it is inverted
    r = QvGetParameter(site, tool, TP_FRAGMENT, 0, &given);
    if (r || !given) {
        releaseResult();
        return r ? r : TOOLERR_BAD_MODE;
    }
    FRGRECT target{};
    // The target is the area the piece is centred on. For an inverted fragment that is the whole
    // current image, otherwise the bounding rectangle of the caller's fragment.
    if (IsFrgInverted(given)) {
        WA* current = nullptr;
        if ((r = QvGetParameter(site, tool, TP_IMAGE, 0, &current)) != 0) {
            releaseResult();
            return r;
        }
        if (current) target = FRGRECT{0, 0, current->m_nWidth, current->m_nHeight};
        ReleaseWA(current);
    } else {
        GetFragmentBoundRect(fragment, &target);
    }

    int64_t x, y;
    // With two offset points the piece is placed at their difference: (100, 80) and (10, 20) give
    // (90, 60).
    if (QvGetParamDimension(site, tool, TP_OFFSET) >= 2) {
        WAPOINT p0{}, p1{};
        r = QvGetParameter(site, tool, TP_OFFSET, 0, &p0);
        if (!r) r = QvGetParameter(site, tool, TP_OFFSET, 1, &p1);
        if (r) {
            releaseResult();
            return r;
        }
        x = int64_t(p0.x) - p1.x;
        y = int64_t(p0.y) - p1.y;
    } else {
        // Otherwise the piece is centred on the target: with target x 100 and width 200, a piece
        // 60 wide starts at 100 - 30 + 100 = 170.
        x = target.width / 2 - W / 2 + int64_t(target.x);
        y = target.height / 2 - H / 2 + int64_t(target.y);
    }
    const FRGRECT placeRect{ClampToInt(x), ClampToInt(y), W, H};
    FRAGMENT* place = CreateRectFrg(&placeRect, 0);
    if (!place) {
        releaseResult();
        return TOOLERR_NO_IMAGE;
    }
    // The insert tool takes the mask as an image, so one is obtained from the fragment and
    // released after the insertion.
    WA* maskImage = GetMaskWA(resultMask);
    r = InsertFragment(site, image, place, result, maskImage);
    ReleaseWA(maskImage);
    releaseResult();
    DeleteFragment(place);
    return r;
}

// TRUE only if the run ended with code 0. The image is changed in place on all three paths, and
// the tool created here is deleted before returning.
BOOL RunTool(ToolHostSite* site, const CString& toolName, WA* image, const CString& values,
             const CString& valueTemplate, FRAGMENT* fragment)
{
    // A name from a project file must not make the host take numbers for buffers: its
    // helper tools are not run from a value string, as if there were no such tool.
    if (!toolName.empty() && toolName[0] == QV_HELPER_TOOL_PREFIX) return FALSE;
    // Stays null when the caller supplies a fragment, so that only a fragment made here is deleted
    // at the end.
    FRAGMENT* own = nullptr;
    if (!fragment) {
        if (!(own = CreateEmptyFrg(1))) {
            g_lastError = TOOLERR_NO_IMAGE;
            return FALSE;
        }
        fragment = own;
    }
    QVTOOL tool = QvCreateTool(site, toolName.c_str());
    if (!tool) {
        DeleteFragment(own);
        return FALSE;
    }
    // Mode 0 works on the image, by way of a fragment if the tool has fragment capabilities; mode
    // 1 returns a new image; any other mode is refused.
    const int mode = GetToolRunCaps(site, tool, image);
    if (mode == 0)
        g_lastError = GetToolFragmentCaps(site, tool, image) ? RunToolOnFragment(site, tool, image, fragment, values, valueTemplate)
                                                             : RunToolInPlace(site, tool, image, fragment, values, valueTemplate);
    else if (mode == 1)
        g_lastError = RunToolNewImage(site, tool, image, values, valueTemplate);
    else
        g_lastError = TOOLERR_BAD_MODE;
    QvFreezeError(site);
    QvDeleteTool(site, tool);
    QvUnfreezeError(site);
    DeleteFragment(own);
    return g_lastError == 0 ? TRUE : FALSE;
}

namespace {

#pragma pack(push, 1)
// Packed so that the twelve bytes can be copied straight from memory; the size in the first field
// tells this header from the longer one.
struct CoreHeader {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};
#pragma pack(pop)
static_assert(sizeof(CoreHeader) == 12);

// Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 15 bytes and take (120 +
// 31) / 32 * 4 = 16.
int64_t DibRowBytes(int bits, int64_t width) { return (bits * width + 31) / 32 * 4; }

// The fraction is cut off: 2835 pixels per metre give 72. A missing or negative resolution counts
// as 300.
WORD Dpi(LONG pixelsPerMetre)
{
    const int64_t dpi = int64_t(double(pixelsPerMetre) * 0.0254);
    return WORD(dpi < 1 ? 300 : dpi);
}

// The leftmost pixel sits in the highest bits. At 1 bit, x = 10 is bit 5 of byte 1; at 4 bits, an
// even x is the upper half of its byte.
int PaletteIndex(const BYTE* row, int bits, int x)
{
    switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default: return row[x];
    }
}

} // namespace

// Accepts uncompressed bitmaps of 1, 4, 8 or 24 bits with either header and returns null for
// others. With forceRgb the palette colours are written out as 24-bit pixels. The caller owns the
// result.
WA* DibToImageBuffer(const void* header, const BYTE* bits, BOOL forceRgb)
{
    if (!header) return nullptr;
    DWORD size = 0;
    // Copied byte by byte because the header need not be aligned.
    std::memcpy(&size, header, 4);
    const BYTE* h = static_cast<const BYTE*>(header);
    int64_t width = 0, height = 0;
    int bitCount = 0;
    WORD dpiX = 300, dpiY = 300;
    const BYTE* palette = nullptr;
    int entrySize = 4;
    int64_t colours = 0;
    if (size == sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER bi;
        std::memcpy(&bi, header, sizeof bi);
        if (bi.biCompression != BI_RGB) return nullptr;
        width = bi.biWidth;
        height = bi.biHeight;
        bitCount = bi.biBitCount;
        dpiX = Dpi(bi.biXPelsPerMeter);
        dpiY = Dpi(bi.biYPelsPerMeter);
        palette = h + sizeof bi;
        colours = bitCount < 16 ? int64_t(1) << bitCount : 0;
        // A bitmap with fewer colours used stores only those entries.
        if (bi.biClrUsed != 0 && bi.biClrUsed < colours) colours = bi.biClrUsed;
    } else if (size == sizeof(CoreHeader)) {
        CoreHeader bc;
        std::memcpy(&bc, header, sizeof bc);
        width = bc.bcWidth;
        height = bc.bcHeight;
        bitCount = bc.bcBitCount;
        palette = h + sizeof bc;
        entrySize = 3;
        colours = bitCount < 16 ? int64_t(1) << bitCount : 0;
        // With this header the pixels are taken from directly behind the palette, and the bits
        // argument is not used.
        bits = palette + colours * entrySize;
    } else {
        return nullptr;
    }
    // A negative height, which marks a top-down bitmap, is refused here as well. The upper limit
    // makes the later conversions to int exact.
    if (!bits || width < 1 || height < 1 || width > WA_MAX_SIDE || height > WA_MAX_SIDE) return nullptr;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return nullptr;

    BYTE planes[768] = {};
    for (int64_t i = 0; i < colours && i < 256; ++i) {
        const BYTE* e = palette + i * entrySize; // blue, green, red
        planes[i] = e[2];
        planes[256 + i] = e[1];
        planes[512 + i] = e[0];
    }
    const int64_t rowBytes = DibRowBytes(bitCount, width);

    int kind = 0;
    const BYTE* kindPlanes = nullptr;
    if (forceRgb) {
        kind = WA_KIND_RGB;
    } else if (bitCount == 1) {
        kind = WA_KIND_BILEVEL;
    } else if (bitCount == 4) {
        kind = WA_KIND_16COLORS;
        kindPlanes = planes;
    } else if (bitCount == 8) {
        // A palette whose entry i is (i, i, i) for all 256 entries is plain grey and needs no
        // palette in the buffer. A shortened palette cannot pass, since its missing entries are
        // zero.
        bool ramp = true;
        for (int i = 0; i < 256 && ramp; ++i) ramp = planes[i] == i && planes[256 + i] == i && planes[512 + i] == i;
        kind = ramp ? WA_KIND_GREY : WA_KIND_256COLORS;
        kindPlanes = ramp ? nullptr : planes;
    } else {
        kind = WA_KIND_RGB;
    }

    // Rows of the buffer's own depth are its pixels as they stand.
    const bool sameDepth = !forceRgb || bitCount == 24;
    WA* wa = CreateImageBuffer(kind, int(width), int(height), kindPlanes, sameDepth ? bits : nullptr);
    if (!wa) return nullptr;
    // The vertical resolution goes into the high word and the horizontal one into the low word.
    wa->m_dwResolution = DWORD(dpiY) << 16 | dpiX;
    if (sameDepth) return wa;
    WAPIX pix(wa, 1);
    for (int r = 0; r < height; ++r) {
        const BYTE* in = bits + r * rowBytes;
        BYTE* out = pix.GetAccessToRow(r);
        for (int x = 0; x < width; ++x) {
            const int i = PaletteIndex(in, bitCount, x);
            // The planes are ordered red, green, blue but the pixels blue, green, red, so the last
            // plane comes first.
            out[3 * x] = planes[512 + i];
            out[3 * x + 1] = planes[256 + i];
            out[3 * x + 2] = planes[i];
        }
    }
    return wa;
}

// The caller fills in the size, width, height and depth beforehand and provides bits for all the
// padded rows. On a mismatch nothing is written. The colour entries themselves are not stored
// here, only their number.
BOOL ImageBufferToDib(WA* buffer, BITMAPINFOHEADER* header, BYTE* bits)
{
    if (!buffer || !header || !bits) return FALSE;
    int bitCount = 0, colours = 0;
    switch (buffer->m_nKind) {
    case WA_KIND_BILEVEL: bitCount = 1, colours = 2; break;
    case WA_KIND_16COLORS: bitCount = 4, colours = 16; break;
    case WA_KIND_256COLORS:
    case WA_KIND_GREY: bitCount = 8, colours = 256; break;
    case WA_KIND_RGB: bitCount = 24, colours = 0; break;
    default: return FALSE;
    }
    // Only a bitmap of the buffer's own size and depth has room for its rows.
    if (header->biSize != sizeof(BITMAPINFOHEADER) || header->biWidth != buffer->m_nWidth ||
        header->biHeight != buffer->m_nHeight || header->biBitCount != bitCount)
        return FALSE;
    const int64_t rowBytes = DibRowBytes(bitCount, buffer->m_nWidth);
    header->biPlanes = 1;
    header->biCompression = BI_RGB;
    header->biSizeImage = DWORD(rowBytes * buffer->m_nHeight);
    // Dots per inch become pixels per metre: 300 * 10000 / 254 = 11811.
    header->biXPelsPerMeter = LONG((buffer->m_dwResolution & 0xFFFF) * 10000 / 254);
    header->biYPelsPerMeter = LONG((buffer->m_dwResolution >> 16) * 10000 / 254);
    header->biClrUsed = DWORD(colours);
    header->biClrImportant = DWORD(colours);
    WAPIX pix(buffer, 0);
    // Whole rows are copied with their padding, so a row of the buffer has to be at least rowBytes
    // long.
    for (int r = 0; r < buffer->m_nHeight; ++r) std::memcpy(bits + r * rowBytes, pix.GetAccessToRow(r), size_t(rowBytes));
    return TRUE;
}
