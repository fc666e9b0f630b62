/*
 * Answers format and data queries from either an attached source or an external format list with
 * its reader. Both attach methods release the previous origin first, so the two are never mixed,
 * and a non-null m_pSource decides who answers.
 */
#include "platform/framework/DataObject.h"

#include <algorithm>
#include <new>

#include "platform/framework/DataSource.h"

void CDataObject::AttachSource(CDataSource* source)
{
    Release();
    m_pSource = source;
}

void CDataObject::AttachExternal(std::vector<CLIPFORMAT> formats, Reader read)
{
    Release();
    m_external = std::move(formats);
    m_read = std::move(read);
}

void CDataObject::Release()
{
    m_pSource = nullptr;
    m_external.clear();
    m_read = nullptr;
}

std::vector<CLIPFORMAT> CDataObject::GetFormats() const { return m_pSource ? m_pSource->GetFormats() : m_external; }

BOOL CDataObject::IsDataAvailable(CLIPFORMAT format) const
{
    if (m_pSource) return m_pSource->IsOffered(format);
    return std::find(m_external.begin(), m_external.end(), format) != m_external.end();
}

BOOL CDataObject::GetData(CLIPFORMAT format, std::vector<BYTE>& bytes) const
{
    bytes.clear();
    if (m_pSource) return m_pSource->RenderData(format, bytes);
    if (!m_read || !IsDataAvailable(format)) return FALSE;
    try {
        if (m_read(format, bytes)) return TRUE;
    } catch (const std::bad_alloc&) {
    }
    // The reader may have written part of the data before refusing or running out of memory.
    bytes.clear();
    return FALSE;
}
