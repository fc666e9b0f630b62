/*
 * Translates between drag data and the program's own objects. Private payloads carry a 4-byte
 * number, which is checked for size and then looked up among the open projects or the transition
 * tools, so what arrives is a key and not a pointer. Dropped files come from the system's file
 * list instead.
 */
#include "project/ClipPayloads.h"

#include "platform/framework/DataObject.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/UriList.h"
#include "project/FrelDoc.h"
#include "transitions/TransitionToolList.h"

namespace {
// The value of a 4-byte payload; FALSE for any other size.
BOOL ReadPayloadValue(const CDataObject& data, CLIPFORMAT format, DWORD* value)
{
    // Bytes 2C 01 00 00 give 44 + 1 * 256 = 300, whatever the machine's byte order.
    std::vector<BYTE> bytes;
    if (!data.GetData(format, bytes) || bytes.size() != 4) return FALSE;
    *value = DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
    return TRUE;
}
}

CLIPFORMAT GetClipSetFormat()
{
    // The static registers the name on the first call; later calls return the same number.
    static const CLIPFORMAT format = RegisterClipboardFormat("Frel30");
    return format;
}

CLIPFORMAT GetTransitionFormat()
{
    static const CLIPFORMAT format = RegisterClipboardFormat("Frel30Trans");
    return format;
}

void RegisterClipFormats()
{
    GetClipSetFormat();
    GetTransitionFormat();
}

std::vector<BYTE> MakePayloadValue(DWORD value)
{
    return {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
}

CFrelDoc* GetDraggedProject(const CDataObject& data)
{
    DWORD serial = 0;
    // A serial number has meaning within one running program, so the origin is checked before the
    // bytes are read.
    if (!data.IsFromThisProgram() || !ReadPayloadValue(data, GetClipSetFormat(), &serial)) return nullptr;
    return FindOpenProject(serial);
}

CFrelDoc* FindOpenProject(DWORD serial)
{
    CDocument* doc = CDocTemplate::FindOpenDocument(serial);
    // The lookup yields a general document; the cast is made after its class is confirmed.
    return doc && doc->IsKindOf(RUNTIME_CLASS(CFrelDoc)) ? static_cast<CFrelDoc*>(doc) : nullptr;
}

BOOL GetDraggedTransitionTool(const CDataObject& data, int* index)
{
    DWORD value = 0;
    if (!index || !ReadPayloadValue(data, GetTransitionFormat(), &value)) return FALSE;
    const CTransitionToolList* tools = GetTransitionToolList();
    // `index` is written after this check, so on FALSE the caller's value is unchanged.
    if (!tools || !tools->GetTransitionTool(int32_t(value))) return FALSE;
    *index = int32_t(value);
    return TRUE;
}

std::vector<CString> GetDroppedFiles(const CDataObject& data)
{
    std::vector<BYTE> bytes;
    if (!data.GetData(CF_HDROP, bytes)) return {};
    return ParseFileUriList(CString(bytes.begin(), bytes.end()));
}
