/*
 * Carries the values of one path node through defaults, copies, comparison and archives. The
 * default node fills the frame exactly: full corners, 100 percent, no turn, with anchor and
 * position both at the centre. Copying, comparing and serializing each list the fields by hand, so
 * a new field has to be added to all of them.
 */
#include "effects/path/PathParameters.h"

#include <algorithm>

#include "platform/framework/Archive.h"

IMPLEMENT_SERIAL(CPathParameters, CObject, VERSIONABLE_SCHEMA | 3)

CPathParameters::CPathParameters()
    : m_nAngle(0),
      m_nScale(100),
      m_nDelay(0),
      m_nTime(0),
      m_ptCorner{{0, 0}, {0, 10000}, {10000, 10000}, {10000, 0}},
      m_ptPosition(5000, 5000),
      m_ptAnchor(5000, 5000),
      m_crOutframe(RGB(0, 0, 0))
{
}

CPathParameters::CPathParameters(const CPathParameters& other) : CObject() { *this = other; }

CPathParameters& CPathParameters::operator=(const CPathParameters& other)
{
    m_nAngle = other.m_nAngle;
    m_nScale = other.m_nScale;
    m_nDelay = other.m_nDelay;
    m_nTime = other.m_nTime;
    std::copy(std::begin(other.m_ptCorner), std::end(other.m_ptCorner), std::begin(m_ptCorner));
    m_ptPosition = other.m_ptPosition;
    m_ptAnchor = other.m_ptAnchor;
    m_crOutframe = other.m_crOutframe;
    return *this;
}

bool CPathParameters::operator==(const CPathParameters& o) const
{
    return m_nAngle == o.m_nAngle && m_nScale == o.m_nScale && m_nDelay == o.m_nDelay && m_nTime == o.m_nTime &&
           std::equal(std::begin(m_ptCorner), std::end(m_ptCorner), std::begin(o.m_ptCorner)) &&
           m_ptPosition == o.m_ptPosition && m_ptAnchor == o.m_ptAnchor && m_crOutframe == o.m_crOutframe;
}

void CPathParameters::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order written here is the record format: 5 values, 2 for the position, 8 for the
        // corners and 2 for the anchor make 17 * 4 = 68 bytes. CPath checks lengths against
        // kPathNodeRecordSize, so the two must change together.
        ar << m_nAngle << m_nScale << m_nDelay << m_nTime << DWORD(m_crOutframe);
        ar << m_ptPosition.x << m_ptPosition.y;
        for (const CPoint& p : m_ptCorner) ar << p.x << p.y;
        ar << m_ptAnchor.x << m_ptAnchor.y;
    } else {
        // Read into a copy so that a record cut short leaves the node as it was.
        CPathParameters n(*this);
        DWORD colour = 0;
        // Reads must mirror the order of the writes above.
        ar >> n.m_nAngle >> n.m_nScale >> n.m_nDelay >> n.m_nTime >> colour;
        n.m_crOutframe = colour;
        ar >> n.m_ptPosition.x >> n.m_ptPosition.y;
        for (CPoint& p : n.m_ptCorner) ar >> p.x >> p.y;
        ar >> n.m_ptAnchor.x >> n.m_ptAnchor.y;
        *this = n;
    }
}
