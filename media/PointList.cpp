/*
 * Edits a point vector with its own bounds checks and stores it in an archive; loading swaps the
 * new points in only after the last one was read.
 */
#include "media/PointList.h"

#include <stdexcept>

#include "platform/framework/Archive.h"

void CPointList::InsertAt(int index, CPoint point)
{
    if (index < 0 || size_t(index) > m_points.size()) throw std::out_of_range("CPointList::InsertAt");
    m_points.insert(m_points.begin() + index, point);
}

void CPointList::RemoveAt(int index)
{
    if (index < 0 || size_t(index) >= m_points.size()) throw std::out_of_range("CPointList::RemoveAt");
    m_points.erase(m_points.begin() + index);
}

void CPointList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(m_points.size()));
        for (const CPoint& p : m_points) ar << LONG(p.x) << LONG(p.y);
        return;
    }
    const DWORD count = ar.ReadCount();
    // Two 32-bit coordinates make 8 bytes a point; the count is checked before it sizes the
    // vector.
    ar.CheckAvailable(count, 8);
    std::vector<CPoint> points(count);
    for (CPoint& p : points) {
        LONG x, y;
        ar >> x >> y;
        p = CPoint(x, y);
    }
    m_points.swap(points);
}
