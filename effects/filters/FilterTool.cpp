/*
 * Runs a tool-backed entry on a frame: it builds the value string, copies the picture into a tool
 * buffer, runs the tool and copies the result back. The checks and the parameter access here also
 * serve the pixel filters.
 */
#include "effects/filters/FilterTool.h"

#include <algorithm>

#include "effects/ToolHostBridge.h"
#include "media/Image.h"

IMPLEMENT_DYNAMIC(CFilterTool, CObject)

bool CFilterTool::Fits(const CFilterParameters* values) const
{
    return values && values->m_params.size() == m_def.m_params.size();
}

int CFilterTool::ParamAt(const CFilterParameters& values, int i, int t) const
{
    // The range comes from the definition because the one in the values may have been loaded from
    // a project.
    const CIntParam& range = *m_def.m_params[size_t(i)];
    return std::clamp(values.m_params[size_t(i)]->ValueAt(t), range.m_nMin, range.m_nMax);
}

bool CFilterTool::HasPixels(const CImage* image)
{
    return image && image->GetBits() && image->GetSafeWidth() > 0 && image->GetSafeHeight() > 0;
}

void CFilterTool::Process(CPane*, const CFilterParameters* values, int t, CImage* image)
{
    if (!Fits(values) || !m_def.m_pfnBuild || !HasPixels(image)) return;
    // The builder comes from the definition, while the tool name and template below come from the
    // values.
    const CString valueString = m_def.m_pfnBuild(*values, values->CurveMap(t));
    BITMAPINFOHEADER* header = &image->GetInfo()->bmiHeader;
    WA* buffer = DibToImageBuffer(header, image->GetBits(), FALSE);
    if (!buffer) return;
    // Releases the buffer on every way out, including an exception from the tool run.
    struct Release {
        WA* wa;
        ~Release() { ReleaseWA(wa); }
    } release{buffer};
    // A failed run leaves the image as it was.
    if (RunTool(m_pSite, values->m_strTool, buffer, valueString, values->m_strTemplate, nullptr))
        ImageBufferToDib(buffer, header, image->GetBits());
}
