#pragma once
// One node of a motion path: where and how the clip's picture stands in the
// frame at one moment of the clip, and how long it rests there.
#include "platform/framework/Geometry.h"
#include "platform/framework/Object.h"
#include "platform/win/WinTypes.h"

// Bytes of one node in the clip record and in path files.
constexpr UINT kPathNodeRecordSize = 68;

class CPathParameters : public CObject {
    DECLARE_SERIAL(CPathParameters)
public:
    CPathParameters();
    CPathParameters(const CPathParameters& other);
    CPathParameters& operator=(const CPathParameters& other);
    bool operator==(const CPathParameters& other) const;

    // One 68-byte node: angle, scale, delay, time, outframe colour, position,
    // corners 0..3, anchor.
    void Serialize(CArchive& ar) override;

    LONG m_nAngle;     // degrees, positive turns clockwise on the screen
    LONG m_nScale;     // percent
    LONG m_nDelay;     // progress units the node rests before moving on
    LONG m_nTime;      // progress 0..10000
    // The picture quadrilateral on 0..10000 of the frame, before position, scale
    // and rotation: top-left, bottom-left, bottom-right, top-right.
    CPoint m_ptCorner[4];
    // Where the anchor stands: 5000 is the frame centre, 0 and 10000 lie one and
    // a half frame sizes left (up) and right (down) of it.
    CPoint m_ptPosition;
    CPoint m_ptAnchor;        // corner-space point placed at the position
    COLORREF m_crOutframe;    // outside the picture; only the first node's counts
};
