// The note-paper tool's exports, in the order the host calls them.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "lib/Zuapi/ZuapiPlugin.h"
#include "plugin/NotePaperData.h"
#include "plugin/NotePaperDialog.h"
#include "plugin/NotePaperHelp.h"
#include "plugin/NotePaperRow.h"
#include "plugin/NotePaperStrings.h"

// C linkage keeps the names unmangled and default visibility exports them, so they match the
// spellings in the string table.
#define NOTEPAPER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kErrSourceUnreadable = 16;
constexpr int kErrNotReady = 114;
const char* const kSection = "NotePaper";

const DWORD kKindTable1[] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0};
const DWORD kKindTable2[] = {7, 7, 7, 7, 7, 0};
const DWORD kKindTable3[] = {0x40, 0x40, 0x40, 0x40, 0x40, 0};

// Each parameter is tied to its field by offset, so fields of NotePaperData can move without
// changes here, but a changed type needs a matching parameter type.
const ToolParamDesc kSourceParam = {TP_SOURCE_IMAGE, 0, TOOL_PARAM_BUFFER, 1, 0, int32_t(offsetof(NotePaperData, source))};
const ToolParamDesc kLevelParam = {0, 0, TOOL_PARAM_UINT, 1, 0, int32_t(offsetof(NotePaperData, level))};
const ToolParamDesc kReliefParam = {1, 0, TOOL_PARAM_UINT, 1, 0, int32_t(offsetof(NotePaperData, relief))};
const ToolParamDesc kGrainParam = {2, 0, TOOL_PARAM_INT, 1, 0, int32_t(offsetof(NotePaperData, grain))};
const ToolParamDesc* const kParams[] = {&kSourceParam, &kLevelParam, &kReliefParam, &kGrainParam, nullptr};

const ToolDialogDesc kDialog = {0, 0, 9, 300, IDD_NOTEPAPER, 0};
const ToolDialogDesc* const kDialogs[] = {&kDialog, nullptr};

// The size shares a DWORD with the 24 in its upper half, so it must fit into the lower 16 bits.
static_assert(sizeof(NotePaperData) <= 0xFFFF);
const ToolDescriptor kDescriptor = {TOOL_DESCRIPTOR_VERSION, 100, 10000, 200,
    (DWORD(24) << 16) | DWORD(sizeof(NotePaperData)), kKindTable1, kKindTable2, kKindTable3, kParams, kDialogs};

NotePaperData* Data(QVPTOOL tool, QVINST instance)
{
    return static_cast<NotePaperData*>(QvGetDataAddress(tool, instance));
}

// Source row `row` from the output rectangle's first column; none past the image.
bool GetSourceRow(NotePaperData& d, int row, NotePaperSourceRow& out)
{
    // A row equal to the height fails here, which is how the row after the last one comes out as
    // none.
    if (!d.pixels || !d.source || row < 0 || row >= d.source->m_nHeight)
        return false;
    const BYTE* bytes = d.pixels->GetAccessToRow(row);
    if (!bytes)
        return false;
    const int x0 = d.rect[0];
    // Column 10 starts 30 bytes into an RGB row and 10 bytes into a grey one.
    out.pixels = bytes + size_t(x0) * (d.gray ? 1 : 3);
    // Counts to the edge of the image, not of the rectangle, so samples ahead of the last column
    // are real pixels while there are any: width 100 from column 10 leaves 90.
    out.available = d.source->m_nWidth - x0;
    return true;
}

void ReleaseAccessor(NotePaperData& d)
{
    // The accessor was constructed in a calloc block, so it is destroyed by hand and the block
    // freed; delete would not match. Clearing the pointer makes a repeated call do nothing.
    if (d.pixels) {
        d.pixels->~WAPIX();
        std::free(d.pixels);
        d.pixels = nullptr;
    }
}

int ShiftOf(void* tool, QVPANE pane)
{
    return QvGetPaneIDShift(static_cast<QVPTOOL>(tool), pane);
}

void ContextHelp(void* tool, void* control, const DWORD* pairs)
{
    CString path;
    if (GetContextHelpPath(path, static_cast<QVPTOOL>(tool)))
        ShowToolHelp(control, path, HELP_WM_HELP, pairs);
}

} // namespace

NOTEPAPER_EXPORT const ToolStringEntry* ToolStringTable()
{
    return NotePaperStringTable();
}

NOTEPAPER_EXPORT int ToolEntryPoint(QVPTOOL hostTool)
{
    return QvRegisterTool(hostTool, &kDescriptor);
}

NOTEPAPER_EXPORT int ToolInit(QVPTOOL tool, QVINST instance)
{
    NotePaperData* d = Data(tool, instance);
    if (!d)
        return QVERR_BAD_HANDLE;
    const DWORD level = DWORD(QvGetProfileInt(tool, kSection, "Level", 2));
    // Only the lower bound is applied here; the row worker limits the level to 255 itself.
    d->level = level >= 2 ? level : 2;
    d->relief = DWORD(QvGetProfileInt(tool, kSection, "Relief", 0));
    d->grain = DWORD(QvGetProfileInt(tool, kSection, "Grain", 0));
    return 0;
}

NOTEPAPER_EXPORT int ToolSetParameter(QVPTOOL tool, QVINST instance, int id, int element, const void* value)
{
    // The host's own handling comes first, and when it refuses the value the instance data is not
    // touched here.
    const int host = QvDefSetParameter(tool, instance, id, element, value);
    if (host != 0)
        return host;
    NotePaperData* d = Data(tool, instance);
    if (!d || !value)
        return 0;
    DWORD v;
    // Copied bytewise because the value is untyped and need not be aligned; all three parameters
    // are 32 bits wide.
    std::memcpy(&v, value, sizeof v);
    if (id == 0)
        d->level = v;
    else if (id == 1)
        d->relief = v;
    else if (id == 2)
        d->grain = v;
    return 0;
}

NOTEPAPER_EXPORT intptr_t NotePaperDlgProc(QVPTOOL tool, void* window, void* instanceData, UINT message,
    WPARAM wParam, LPARAM lParam)
{
    if (!instanceData)
        return 0;
    // The dialog reaches the host only through these two functions, with the tool as their
    // context. The structure lives for this one call.
    const NotePaperDialogHost host{ShiftOf, ContextHelp, tool};
    return NotePaperDialogMessage(*static_cast<NotePaperData*>(instanceData), static_cast<IToolDialogWindow*>(window),
        message, wParam, lParam, host);
}

NOTEPAPER_EXPORT int ToolProcessBegin(QVPTOOL tool, QVINST instance)
{
    NotePaperData* d = Data(tool, instance);
    if (!d || !d->source)
        return kErrNotReady;
    // The workers read three bytes a pixel (kind 16) or one (kind 8), nothing else.
    const int kind = d->source->m_nKind;
    if (kind != WA_KIND_RGB && kind != WA_KIND_GREY)
        return kErrNotReady;

    WA* out = nullptr;
    if (int rc = QvGetOutWA(tool, instance, &out))
        return rc;
    // Selects both the bytes per source pixel and the row worker. The output's kind can stand for
    // the source's because differing kinds are refused below.
    d->gray = out && out->m_nKind == WA_KIND_GREY ? 1 : 0;
    FRAGMENT* frg = nullptr;
    if (int rc = QvGetOutFrg(tool, instance, &frg)) {
        ReleaseWA(out);
        return rc;
    }
    // The result is held back until the fragment and the output image are released, so a failure
    // leaks neither.
    const int rc = QvGetOutRect(tool, frg, out, d->rect, 1);
    DeleteFragment(frg);
    // Compared before the release, after which the image must not be read.
    const bool sameKind = out && out->m_nKind == kind;
    ReleaseWA(out);
    if (rc)
        return rc;
    // The rectangle must lie on the source and the output must read like it.
    if (!sameKind || d->rect[0] < 0 || d->rect[2] < 0 || int64_t(d->rect[0]) + d->rect[2] > d->source->m_nWidth)
        return kErrNotReady;

    void* block = std::calloc(1, sizeof(WAPIX));
    if (!block)
        return kErrSourceUnreadable;
    // If the constructor throws, d->pixels has not been assigned, so the block is freed here and
    // not left to ReleaseAccessor. The exception becomes an error code and does not pass into the
    // host.
    try {
        d->pixels = new (block) WAPIX(d->source, 0);
    } catch (...) {
        std::free(block);
        return kErrSourceUnreadable;
    }

    int rowLength = 0;
    // Opened once for the whole run: the handle goes along with each finished row and is closed in
    // ToolProcessEnd.
    d->rows = QvInitInsertProcessedRow(tool, instance, &rowLength);
    if (!d->rows)
        return kErrNotReady;
    d->rowLength = rowLength;
    if (rowLength <= 0)
        return kErrNotReady;
    // The nothrow form reports lack of memory as null, which becomes an error code.
    d->rowBuffer = new (std::nothrow) DWORD[size_t(rowLength)];
    if (!d->rowBuffer)
        return kErrNotReady;
    return 0;
}

NOTEPAPER_EXPORT int ToolPreprocessRow(QVPTOOL tool, QVINST instance, int row)
{
    NotePaperData* d = Data(tool, instance);
    if (!d || !d->rows || !d->rowBuffer)
        return kErrNotReady;
    NotePaperSourceRow cur{}, next{};
    if (!GetSourceRow(*d, row, cur))
        return kErrSourceUnreadable;
    // A missing next row is no error: null pixels tell the worker to copy the current row as the
    // last one.
    if (!GetSourceRow(*d, row + 1, next))
        next = {};
    // The smaller length keeps the worker inside rowBuffer, which holds rowLength pixels: a
    // 300-pixel rectangle with rows of 256 produces 256.
    const int n = std::min(d->rect[2], d->rowLength);
    const NotePaperSettings settings{d->level, d->relief, d->grain};
    // Each row with a successor draws n numbers from the shared sequence, even with the grain off,
    // so the grain depends on the order in which rows are processed.
    if (d->gray)
        NotePaperRowGray(cur, next, n, settings, d->rowBuffer, NotePaperRand());
    else
        NotePaperRowRgb(cur, next, n, settings, d->rowBuffer, NotePaperRand());
    return QvInsertProcessedRow(tool, instance, row, d->rowBuffer, d->rows);
}

NOTEPAPER_EXPORT int ToolProcessEnd(QVPTOOL tool, QVINST instance)
{
    NotePaperData* d = Data(tool, instance);
    if (!d)
        return 0;
    // Each resource is tested and cleared on its own, so whatever is already null is skipped.
    if (d->rowBuffer) {
        delete[] d->rowBuffer;
        d->rowBuffer = nullptr;
    }
    if (d->rows) {
        QvEndInsertProcessedRow(tool, instance, d->rows);
        d->rows = nullptr;
    }
    ReleaseAccessor(*d);
    return 0;
}

NOTEPAPER_EXPORT int ToolTerminate(QVPTOOL tool, QVINST instance)
{
    NotePaperData* d = Data(tool, instance);
    if (!d)
        return 0;
    // The same keys that ToolInit reads, so the last settings become the next starting values.
    QvWriteProfileInt(tool, kSection, "Level", int(d->level));
    QvWriteProfileInt(tool, kSection, "Relief", int(d->relief));
    QvWriteProfileInt(tool, kSection, "Grain", int(d->grain));
    return 0;
}

NOTEPAPER_EXPORT int ToolHelp(QVPTOOL tool)
{
    CString path;
    if (!GetManualHelpPath(tool, path))
        return 0;
    // String 20000 is a help topic number kept as text; "191" is parsed to 191 in either language.
    const char* text = NotePaperString(20000, GetResourceLanguage());
    const DWORD context = text ? DWORD(std::strtoul(text, nullptr, 10)) : 0;
    // The number itself travels in the pointer argument, which must not be dereferenced.
    ShowToolHelp(QvGetActiveOLEFrameWnd(tool), path, HELP_CONTEXT, reinterpret_cast<const void*>(uintptr_t(context)));
    return 0;
}
