/*
 * Holds a key's settings, stores and loads them, and evaluates their curves. Progress, curve
 * heights and matte corners share a scale of 10000 by default, and ToleranceAt and OpacityAt both
 * read their curve through CurveValueAt. Picked colours go through SetKeyColor to the list that
 * the pick mode selects. Samples and pick mode are copied by assignment but are not part of the
 * stored record.
 */
#include "effects/key/TranspParameters.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/framework/Archive.h"

IMPLEMENT_SERIAL(CTranspParameters, CObject, VERSIONABLE_SCHEMA | 3)

namespace {

constexpr int kCurveTop = 10000;
constexpr int kMaxSamples = 256;  // a list that holds more loses its oldest first

void SetCurveY(CPointList& curve, int index, int y)
{
    if (index < 0 || index >= curve.GetCount()) return;
    curve.SetAt(index, CPoint(curve.GetAt(index).x, y));
}

}  // namespace

int CurveValueAt(const CPointList& curve, int t, int emptyValue)
{
    const int n = curve.GetCount();
    if (n == 0) return emptyValue;
    if (n == 1) return curve.GetAt(0).y;
    // Finds the segment whose end is the first point at or after t, or the last segment. For
    // points (0, 10000), (5000, 2000), (10000, 2000) and t = 2500 it takes the first one: 10000 -
    // 8000 x 2500 / 5000 = 6000.
    int end = 1;
    while (end + 1 < n && curve.GetAt(end).x < t) ++end;
    const CPoint a = curve.GetAt(end - 1), b = curve.GetAt(end);
    // Two points with the same x would otherwise divide by zero.
    const int64_t span = std::max<int64_t>(1, int64_t(b.x) - a.x);
    // A stored curve may hold any values: the product needs more than 64 bits.
    const __int128 y = a.y + (__int128(int64_t(b.y) - a.y) * (int64_t(t) - a.x)) / span;
    return int(std::clamp<__int128>(y, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The corner order must match the one IsDefaultMatte compares with, or a new key would not count
// as having the full-frame matte.
CTranspParameters::CTranspParameters()
    : m_crKey(0), m_nReserved1(0), m_nReserved2(0), m_nReserved3(0), m_nKind(kKeyNone), m_nSmoothing(0),
      m_ptCorner{{0, 0}, {0, kCurveTop}, {kCurveTop, kCurveTop}, {kCurveTop, 0}}, m_nPickMode(kPickContent)
{
    m_Tolerance.Add(CPoint(0, kCurveTop));
    m_Tolerance.Add(CPoint(kCurveTop, kCurveTop));
    m_Opacity.Add(CPoint(0, 0));
    m_Opacity.Add(CPoint(kCurveTop, 0));
}

// Members get their values from the assignment operator, so a new member must be added there to be
// copied at all.
CTranspParameters::CTranspParameters(const CTranspParameters& other) : CObject() { *this = other; }

CTranspParameters& CTranspParameters::operator=(const CTranspParameters& other)
{
    if (this == &other) return *this;
    m_crKey = other.m_crKey;
    m_nReserved1 = other.m_nReserved1;
    m_nReserved2 = other.m_nReserved2;
    m_nReserved3 = other.m_nReserved3;
    m_Tolerance = other.m_Tolerance;
    m_Opacity = other.m_Opacity;
    m_nKind = other.m_nKind;
    m_nSmoothing = other.m_nSmoothing;
    std::copy(std::begin(other.m_ptCorner), std::end(other.m_ptCorner), std::begin(m_ptCorner));
    m_nPickMode = other.m_nPickMode;
    m_TranspSamples = other.m_TranspSamples;
    m_BorderSamples = other.m_BorderSamples;
    m_ContentSamples = other.m_ContentSamples;
    return *this;
}

// Both branches must keep the same field order, as the record carries no field names.
void CTranspParameters::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(m_crKey) << m_nReserved1 << m_nReserved2 << m_nReserved3 << m_nKind << m_nSmoothing;
        for (const CPoint& p : m_ptCorner) ar << LONG(p.x) << LONG(p.y);
        m_Tolerance.Serialize(ar);
        m_Opacity.Serialize(ar);
        return;
    }
    // Everything is read before anything is kept.
    DWORD key;
    LONG reserved1, reserved2, reserved3, kind, smoothing;
    ar >> key >> reserved1 >> reserved2 >> reserved3 >> kind >> smoothing;
    CPoint corners[4];
    for (CPoint& p : corners) {
        LONG x, y;
        ar >> x >> y;
        p = CPoint(x, y);
    }
    CPointList tolerance, opacity;
    tolerance.Serialize(ar);
    opacity.Serialize(ar);

    // Reading is finished here, so an exception from the archive above has changed no member.
    m_crKey = key;
    m_nReserved1 = reserved1;
    m_nReserved2 = reserved2;
    m_nReserved3 = reserved3;
    m_nKind = kind;
    m_nSmoothing = smoothing;
    std::copy(std::begin(corners), std::end(corners), std::begin(m_ptCorner));
    m_Tolerance = tolerance;
    m_Opacity = opacity;
}

// An empty curve answers as the new key's curve does: the smallest tolerance.
int CTranspParameters::ToleranceAt(int t) const { return CurveValueAt(m_Tolerance, t, kCurveTop); }

int CTranspParameters::OpacityAt(int t) const
{
    const int64_t y = CurveValueAt(m_Opacity, t, 0);
    // Curve height 0 gives 9999, and 10000 gives -1, raised to 0.
    return int(std::clamp<int64_t>(9999 - y, 0, 9999));
}

void CTranspParameters::SetToleranceValue(int index, int y) { SetCurveY(m_Tolerance, index, y); }

void CTranspParameters::SetOpacityValue(int index, int y) { SetCurveY(m_Opacity, index, y); }

// The pick mode is a public field and may hold any value, so callers must expect null.
CColorSampleList* CTranspParameters::PickedList()
{
    switch (m_nPickMode) {
    case kPickTransparency: return &m_TranspSamples;
    case kPickContent: return &m_ContentSamples;
    case kPickBorder: return &m_BorderSamples;
    default: return nullptr;
    }
}

void CTranspParameters::SetKeyColor(COLORREF color)
{
    m_crKey = color;
    if (m_nKind != kKeySuperScreen) return;
    CColorSampleList* list = PickedList();
    if (!list) return;
    // Trimming comes before adding: at 257 entries the oldest goes, leaving 256, and the new one
    // makes 257 again.
    if (list->GetCount() > kMaxSamples) list->RemoveTail();
    list->AddHead(color);
}

void CTranspParameters::ClearSamples()
{
    if (CColorSampleList* list = PickedList()) list->RemoveAll();
}
