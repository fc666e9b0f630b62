#pragma once
// The tool host, plug-in side: what a tool plug-in exports and the host calls it offers.
//
// A plug-in is a shared library named "<name>.zpl" in the program folder, linked against
// frel_Zuapi (which brings libZuwa and libZufrg), so it shares the program's host. The
// host loads every "*.zpl" there at start-up, in byte-wise order of the file names, and:
//   1. calls ToolStringTable() for the plug-in's strings (neutral language, 0, is used);
//   2. calls ToolEntryPoint(host tool), which returns QvRegisterTool(host tool, descriptor);
//      the tool's name is string `nameString`, its exports are found by the names in
//      strings entryBase + TOOL_EXPORT_* (ToolHelp is optional, the others required);
//   3. per instance (QvCreateTool): allocates dataSize & 0xFFFF zero bytes (QvGetDataAddress),
//      calls ToolInit; QvSetParameter goes to ToolSetParameter, which first calls
//      QvDefSetParameter: nonzero (QV_PARAM_HANDLED, or an error) is returned at once;
//   4. per run (QvToolExecute): makes the output image (a copy of the source, same kind and
//      size; kinds 8 and 16 only), calls ToolProcessBegin, ToolPreprocessRow for each row
//      of the output rectangle, bottom row of the buffer first, stopping at a nonzero
//      result, and ToolProcessEnd in every case (also after a failed begin);
//   5. at QvDeleteTool: ToolTerminate, then frees the instance data and what the host
//      parameters hold (the source image field is cleared).
// Every export has the C calling convention and an int result; the first arguments are
// the tool and instance handles the host gave the call being served.
#include <cstdint>

#include "lib/Zuapi/Zuapi.h"

struct QvPluginTool;      // a registered plug-in tool
struct QvInstance;        // one instance of it
struct QvPane;            // a host pane showing a tool dialog
struct QvRowInsertion;    // a row insertion in progress
using QVPTOOL = QvPluginTool*;
using QVINST = QvInstance*;
using QVPANE = QvPane*;
using QVROWS = QvRowInsertion*;

constexpr DWORD TOOL_DESCRIPTOR_VERSION = 0x300;

// Parameter types: the host reads a value as its declared type only.
constexpr int32_t TOOL_PARAM_INT = 1;     // signed 32-bit
constexpr int32_t TOOL_PARAM_UINT = 2;    // unsigned 32-bit
constexpr int32_t TOOL_PARAM_BUFFER = 11; // WA*: for TP_SOURCE_IMAGE the host writes the pointer
                                          // into the instance data at `offset` (memcpy, any alignment)

struct ToolParamDesc {
    int32_t id;
    int32_t reserved0; // 0
    int32_t type;
    int32_t count;     // 1
    int32_t reserved1; // 0
    int32_t offset;    // in the instance data
};

struct ToolDialogDesc {
    int32_t reserved0;      // 0
    int32_t reserved1;      // 0
    int32_t kind;           // 9
    int32_t procNameString; // string number of the dialog procedure's export name
    int32_t templateId;     // the plug-in's dialog template
    int32_t reserved2;      // 0
};

// The three five-word tables (one word per kind index, then 0) are kept with the tool;
// the host does not read their values. The high 16 bits of dataSize are not read either.
struct ToolDescriptor {
    DWORD version;      // TOOL_DESCRIPTOR_VERSION
    DWORD nameString;   // string number of the tool name
    DWORD imageString;  // string number of the name of the tool's image resource
    DWORD entryBase;    // base string number of the export names
    DWORD dataSize;     // low 16 bits: the instance data size in bytes
    const DWORD* kindTable1;
    const DWORD* kindTable2;
    const DWORD* kindTable3;
    const ToolParamDesc* const* params;  // ended by a null pointer
    const ToolDialogDesc* const* dialogs; // ended by a null pointer
};

// Offsets from entryBase of the export names.
constexpr int TOOL_EXPORT_HELP = 0;
constexpr int TOOL_EXPORT_INIT = 1;
constexpr int TOOL_EXPORT_TERMINATE = 2;
constexpr int TOOL_EXPORT_SET_PARAMETER = 4;
constexpr int TOOL_EXPORT_PROCESS_BEGIN = 5;
constexpr int TOOL_EXPORT_PREPROCESS_ROW = 6;
constexpr int TOOL_EXPORT_PROCESS_END = 8;

// The plug-in's string resources, ended by an entry with a null text.
struct ToolStringEntry {
    WORD language; // 0 neutral, else a language identifier (0x419 Russian)
    UINT id;
    const char* text; // UTF-8
};

// Returned by QvDefSetParameter for a parameter the host has taken.
constexpr int QV_PARAM_HANDLED = -1;

// The exports' types; a plug-in defines them extern "C" with these names.
extern "C" {
using ToolStringTableFn = const ToolStringEntry* (*)();            // "ToolStringTable"
using ToolEntryPointFn = int (*)(QVPTOOL hostTool);                   // "ToolEntryPoint"
using ToolInitFn = int (*)(QVPTOOL tool, QVINST instance);            // also Terminate, ProcessBegin, ProcessEnd
using ToolSetParameterFn = int (*)(QVPTOOL tool, QVINST instance, int id, int element, const void* value);
using ToolPreprocessRowFn = int (*)(QVPTOOL tool, QVINST instance, int row);
using ToolHelpFn = int (*)(QVPTOOL tool);
using ToolDialogProcFn = intptr_t (*)(QVPTOOL tool, void* window, void* instanceData, UINT message, WPARAM wParam,
                                      LPARAM lParam);
}

// Registers the plug-in tool described; the result goes back to the host unchanged.
ZUAPI_API int QvRegisterTool(QVPTOOL hostTool, const ToolDescriptor* descriptor);
// The instance data block; none for a bad handle.
ZUAPI_API void* QvGetDataAddress(QVPTOOL tool, QVINST instance);
// The program's settings through its site (table 9); the default when there is no site.
ZUAPI_API int QvGetProfileInt(QVPTOOL tool, const char* section, const char* key, int def);
ZUAPI_API int QvWriteProfileInt(QVPTOOL tool, const char* section, const char* key, int value);
// The host's handling of a parameter: QV_PARAM_HANDLED for a host parameter it took, an
// error code for one it refused, 0 for the tool's own parameters (id >= 0).
ZUAPI_API int QvDefSetParameter(QVPTOOL tool, QVINST instance, int id, int element, const void* value);
// The offset added to the tool dialog's control ids in a pane (0: this host adds none).
ZUAPI_API int QvGetPaneIDShift(QVPTOOL tool, QVPANE pane);
// During a run: the output image with a reference that the plug-in releases.
ZUAPI_API int QvGetOutWA(QVPTOOL tool, QVINST instance, WA** image);
// During a run: the output fragment, which the plug-in deletes.
ZUAPI_API int QvGetOutFrg(QVPTOOL tool, QVINST instance, FRAGMENT** fragment);
// The output rectangle of `fragment` on `image`: x (the first column), y (the first row),
// the pixels of a row, the rows. The whole image for an inverted or empty fragment.
ZUAPI_API int QvGetOutRect(QVPTOOL tool, const FRAGMENT* fragment, const WA* image, int32_t rect[4], int flags);
// During a run: a row insertion into the output image; *rowLength = the image's width in
// pixels. 0 on failure.
ZUAPI_API QVROWS QvInitInsertProcessedRow(QVPTOOL tool, QVINST instance, int* rowLength);
// Writes pixels[0 .. rect width - 1] (0x00RRGGBB; grey images take the low byte) into
// output row `row` from the rectangle's first column.
ZUAPI_API int QvInsertProcessedRow(QVPTOOL tool, QVINST instance, int row, const DWORD* pixels, QVROWS rows);
ZUAPI_API void QvEndInsertProcessedRow(QVPTOOL tool, QVINST instance, QVROWS rows);
// The program's main window and the owner window for help (site table 1); none without a site.
ZUAPI_API void* QvGetMainWnd(QVPTOOL tool);
ZUAPI_API void* QvGetActiveOLEFrameWnd(QVPTOOL tool);
