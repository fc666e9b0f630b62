/*
 * Holds a filter parameter's range with its start and end values, and interpolates between them.
 */
#include "effects/filters/IntParam.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/framework/Archive.h"

IMPLEMENT_SERIAL(CIntParam, CObject, VERSIONABLE_SCHEMA | 3)

CIntParam::CIntParam(int min, int max, int def, const CString& name)
    : m_strName(name), m_nMin(min), m_nMax(max)
{
    // If min exceeds max the result is min, a case that std::clamp does not allow.
    m_nStart = m_nEnd = std::max(min, std::min(max, def));
}

// Adding 5000 before the division rounds a rising value to the nearest integer. From 10 to 20 at t
// = 2500 this is 10 + (25000 + 5000) / 10000 = 13.
int InterpolateValue(int start, int end, int t)
{
    // Values come from project files: the product needs 64 bits.
    const int64_t v = int64_t(start) + ((int64_t(end) - start) * t + 5000) / 10000;
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int CIntParam::ValueAt(int t) const { return InterpolateValue(m_nStart, m_nEnd, t); }

void CIntParam::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << LONG(m_nMin) << LONG(m_nMax) << LONG(m_nStart) << LONG(m_nEnd) << m_strName;
    } else {
        // Read into locals: a truncated record leaves the parameter as it was.
        LONG min, max, start, end;
        // The range is stored as read; CFilterTool::ParamAt applies the definition's range later.
        CString name;
        ar >> min >> max >> start >> end >> name;
        m_nMin = min, m_nMax = max, m_nStart = start, m_nEnd = end;
        m_strName = std::move(name);
    }
}
