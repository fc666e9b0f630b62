/*
 * Keeps the list of offered formats and produces bytes only on request, through the OnRenderData
 * override.
 */
#include "platform/framework/DataSource.h"

#include <algorithm>
#include <new>

void CDataSource::DelayRenderData(CLIPFORMAT format)
{
    // Zero is what registration returns for an empty name, so it is never offered.
    if (format && !IsOffered(format)) m_formats.push_back(format);
}

BOOL CDataSource::IsOffered(CLIPFORMAT format) const
{
    return std::find(m_formats.begin(), m_formats.end(), format) != m_formats.end();
}

BOOL CDataSource::RenderData(CLIPFORMAT format, std::vector<BYTE>& bytes)
{
    bytes.clear();
    if (!IsOffered(format)) return FALSE;
    try {
        if (OnRenderData(format, bytes)) return TRUE;
    } catch (const std::bad_alloc&) {
    }
    // Drops whatever a failed rendering left behind.
    bytes.clear();
    return FALSE;
}

BOOL CDataSource::OnRenderData(CLIPFORMAT, std::vector<BYTE>&) { return FALSE; }
