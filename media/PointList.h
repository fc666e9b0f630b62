#pragma once
// A list of points of two signed 32-bit coordinates: a key's tolerance and
// opacity curves, a sound clip's volume envelope, the control-point editor's points.
#include <vector>

#include "platform/framework/Geometry.h"

class CArchive;

class CPointList {
public:
    int GetCount() const { return int(m_points.size()); }
    bool IsEmpty() const { return m_points.empty(); }
    const CPoint& GetAt(int index) const { return m_points.at(size_t(index)); }
    void SetAt(int index, CPoint point) { m_points.at(size_t(index)) = point; }
    void Add(CPoint point) { m_points.push_back(point); }
    // Inserts before `index` (at the end when index is the count).
    void InsertAt(int index, CPoint point);
    void RemoveAt(int index);
    void RemoveAll() { m_points.clear(); }
    const std::vector<CPoint>& GetPoints() const { return m_points; }
    bool operator==(const CPointList&) const = default;

    // A count in the archive's count encoding, then 8 bytes a point (x, y).
    void Serialize(CArchive& ar);

private:
    std::vector<CPoint> m_points;
};
