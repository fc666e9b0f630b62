#pragma once
// The tool host, program side (libZuapi.so): runs image tools by name.
//
// The program fills a ToolHostSite once (see effects/ToolHostSite.h), hands it to
// QvInitSitePrivateData, and passes it first to every later call. Results are error
// codes, 0 for success, unless said otherwise. A tool name is only ever looked up among
// the registered tools: the host's own, "#Insert_Tool", and those of the plug-ins that
// QvInitSitePrivateData loads from the program folder (files named "*.zpl").
#include <cstdint>

#include "lib/Zufrg/Zufrg.h"
#include "lib/Zuwa/Zuwa.h"
#include "platform/win/WinTypes.h"

#define ZUAPI_API __attribute__((visibility("default")))

// One entry of a callback table: the host casts it back to the entry's own type.
using ToolCallback = void (*)();

struct ToolCallbackDesc {
    const ToolCallback* table;
    WORD version; // 1
    WORD count;
    DWORD reserved; // 0
};

struct ToolHostSite {
    WORD version; // 1
    WORD reserved;
    char name[128]; // NUL-terminated
    const ToolCallbackDesc* tables[9];
    BYTE reserved2[96];
};

// The callbacks the host itself calls, by table (0-based here: tables[0] is table 1).
using SiteAppNameFn = int (*)(ToolHostSite* site, char* buffer, int size);        // table 1, entry 0
using SiteHandleFn = void* (*)(ToolHostSite* site);                                // table 1, entries 1, 2, 3, 5
using SiteMessageBoxFn = int (*)(ToolHostSite* site, void* owner, const char* text, const char* caption,
                                 intptr_t, intptr_t);                               // table 7, entry 0
using SiteGetProfileIntFn = int (*)(ToolHostSite* site, const char* section, const char* key, int def); // table 9, 4
using SiteGetProfileStringFn = int (*)(ToolHostSite* site, const char* section, const char* key, const char* def,
                                       char* buffer, int size);                   // table 9, entry 5
using SiteWriteProfileIntFn = int (*)(ToolHostSite* site, const char* section, const char* key, int value); // 9, 6
using SiteWriteProfileStringFn = int (*)(ToolHostSite* site, const char* section, const char* key,
                                         const char* text);                        // table 9, entry 7

// Host parameter ids; a tool's own parameters are 0, 1, 2... in the order of its value template.
constexpr int TP_OUTPUT_IMAGE = -1; // WA*
constexpr int TP_IMAGE = -4;        // WA*, the image to work on
constexpr int TP_SOURCE_IMAGE = -5; // WA*, declared by plug-in tools; filled from TP_IMAGE
constexpr int TP_FRAGMENT = -6;     // FRAGMENT*, where to work
constexpr int TP_MODE = -7;         // int: 1, or 2 when the tool handles fragments
constexpr int TP_MASK = -15;        // FRAGMENT*, the output mask
constexpr int TP_OFFSET = -23;      // WAPOINT elements, the placement
// -2, -9, -13 and -14 take an int (0).

// A tool's own parameter crosses as a pointer to this many zero-filled bytes holding the
// value (int32 values, a COLORREF, or NUL-terminated text); the host reads only the type
// the tool declared. Host parameters point to a variable of their own type (WA*, FRAGMENT*,
// int, WAPOINT).
constexpr int QV_VALUE_SIZE = 32;
constexpr int QV_MAX_OFFSETS = 4;

// Capability word: bits 0-2 the run mode, bits 3-5 fragment handling.
constexpr int QV_CAPS_RUN_MASK = 7;
constexpr int QV_CAPS_FRAGMENT_MASK = 0x38;
constexpr int QV_RUN_IN_PLACE = 0;   // the tool changes TP_IMAGE (or, with fragment bits, makes a piece)
constexpr int QV_RUN_NEW_IMAGE = 1;  // the tool makes TP_OUTPUT_IMAGE
constexpr int QV_RUN_UNSUPPORTED = 7; // the tool cannot work on this kind

// The host's own error codes (the program's bridge adds 3, 16, 51 and 114).
constexpr int QVERR_BAD_HANDLE = 1001;     // no site, tool or instance
constexpr int QVERR_BAD_PARAMETER = 1002;  // unknown parameter id or element
constexpr int QVERR_BAD_VALUE = 1003;      // no value, or a value out of range
constexpr int QVERR_NO_IMAGE = 1004;       // executed without an image
constexpr int QVERR_BAD_KIND = 1005;       // a buffer of a kind or size the tool cannot use
constexpr int QVERR_NO_MEMORY = 1006;
constexpr int QVERR_NAME_TAKEN = 1007;     // a tool of that name is already registered
constexpr int QVERR_BAD_DESCRIPTOR = 1008; // a plug-in's descriptor or exports are unusable
constexpr int QVERR_NOT_READY = 1009;      // a call outside the run it belongs to

// Names beginning with this are the host's own helpers ("#Insert_Tool"): their own
// parameters are buffers, not values, so a value string must never be passed to one.
constexpr char QV_HELPER_TOOL_PREFIX = '#';

class CZuTool;
using QVTOOL = CZuTool*;

// Once at start-up, after the site is filled: checks the site, resets its error state and
// (on the first call in the process) loads the plug-ins. 0, or QVERR_BAD_HANDLE for a bad site.
ZUAPI_API int QvInitSitePrivateData(ToolHostSite* site);

// A new instance of the registered tool `name`; none when there is no such tool.
ZUAPI_API QVTOOL QvCreateTool(ToolHostSite* site, const char* name);
ZUAPI_API int QvDeleteTool(ToolHostSite* site, QVTOOL tool);
ZUAPI_API int QvGetCapsFlags(ToolHostSite* site, QVTOOL tool, int kindIndex);
ZUAPI_API int QvSetParameter(ToolHostSite* site, QVTOOL tool, int id, int element, const void* value);
// A buffer comes with a reference for the receiver; TP_MASK gives a new fragment that the
// receiver deletes; TP_FRAGMENT gives the host's own, valid until it changes or the tool goes.
ZUAPI_API int QvGetParameter(ToolHostSite* site, QVTOOL tool, int id, int element, void* value);
// The number of elements of a parameter (not an error code): 0 for an unknown one.
ZUAPI_API int QvGetParamDimension(ToolHostSite* site, QVTOOL tool, int id);
ZUAPI_API int QvToolExecute(ToolHostSite* site, QVTOOL tool, int mode, int flags);
// The output fragment for the caller to delete; none on failure.
ZUAPI_API int QvGetOutFrg(ToolHostSite* site, QVTOOL tool, FRAGMENT** fragment);

// Errors raised between the two calls do not replace the error already recorded. Nested.
ZUAPI_API void QvFreezeError(ToolHostSite* site);
ZUAPI_API void QvUnfreezeError(ToolHostSite* site);
// The registration number of a tool: low 16 bits 0 when no tool of that name is registered.
ZUAPI_API int QvGetRegToolIDNumber(ToolHostSite* site, const char* name);
// Records a text with the failure `code` (0: the failure being reported).
ZUAPI_API int QvSetErrorString(ToolHostSite* site, int code, const char* text);
// The error recorded for the site since the last QvCreateTool: its code (0 for none) and
// text (copied NUL-terminated into `text`, at most size - 1 characters). Returns the code.
ZUAPI_API int QvGetRecordedError(ToolHostSite* site, char* text, int size);
