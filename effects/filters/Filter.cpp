/*
 * Connects a clip's stored filter to its catalogue entry and forwards the work to it. The entry is
 * looked up by index on each call and not cached, so name, processing and loading all depend on
 * the catalogue installed at that moment.
 */
#include "effects/filters/Filter.h"

#include "effects/filters/FilterCatalogue.h"
#include "platform/framework/Archive.h"

IMPLEMENT_SERIAL(CFilter, CObject, VERSIONABLE_SCHEMA | 3)

CFilter::CFilter(int index) : m_nIndex(index)
{
    if (const CFilterTool* tool = GetTool()) m_values = tool->m_def;
}

CFilterTool* CFilter::GetTool() const
{
    const CFilterCatalogue* catalogue = GetFilterCatalogue();
    return catalogue ? catalogue->GetAt(m_nIndex) : nullptr;
}

CString CFilter::GetName() const
{
    const CFilterTool* tool = GetTool();
    return tool ? tool->GetName() : CString();
}

void CFilter::Process(CPane* pane, const CFilterParameters* values, int t, CImage* image) const
{
    CFilterTool* tool = GetTool();
    if (tool && tool->Fits(values)) tool->Process(pane, values, t, image);
}

BOOL CFilter::IsFrameLocal() const
{
    const CFilterTool* tool = GetTool();
    return tool ? tool->IsFrameLocal() : TRUE;
}

void CFilter::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << LONG(m_nIndex) << m_strAlias;
        m_values.Serialize(ar);
        return;
    }
    LONG index;
    CString alias;
    // Reading goes into locals, so an exception from a bad record leaves the filter unchanged.
    CFilterParameters values;
    ar >> index >> alias;
    values.Serialize(ar);
    m_nIndex = index;
    m_strAlias = std::move(alias);
    m_values = values;
    // The assignment above has reset the template id to -1 and the builder to null, because the
    // local set never had them. Without an entry they stay that way.
    if (const CFilterTool* tool = GetTool()) {
        m_values.m_nTemplateId = tool->m_def.m_nTemplateId;
        m_values.m_pfnBuild = tool->m_def.m_pfnBuild;
    }
}
