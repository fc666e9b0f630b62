/*
 * Renders a project drag on request from a stored serial number, so a project closed in mid-drag
 * is simply no longer found.
 */
#include "project/ProjectItemSource.h"

#include "platform/framework/UriList.h"
#include "project/ClipPayloads.h"
#include "project/FrelDoc.h"

CProjectItemSource::CProjectItemSource(CFrelDoc* doc) : m_nSerial(doc ? doc->GetSerialNumber() : 0)
{
    DelayRenderData(GetClipSetFormat());
    DelayRenderData(CF_HDROP);
}

CFrelDoc* CProjectItemSource::GetDocument() const { return FindOpenProject(m_nSerial); }

BOOL CProjectItemSource::OnRenderData(CLIPFORMAT format, std::vector<BYTE>& bytes)
{
    if (format == GetClipSetFormat()) {
        bytes = MakePayloadValue(m_nSerial);
        // Serial 0 stands for a null document and is refused; the project itself is not looked up
        // here.
        return m_nSerial != 0;
    }
    const CFrelDoc* doc = GetDocument();
    if (format != CF_HDROP || !doc) return FALSE;
    std::vector<CString> names;
    doc->GetClipFileNames(&names);
    const CString list = MakeFileUriList(names);
    bytes.assign(list.begin(), list.end());
    return TRUE;
}
