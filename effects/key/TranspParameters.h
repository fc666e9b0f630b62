#pragma once
// The stored settings of a clip's transparency key: key colour, kind, softening,
// the matte quadrilateral and the tolerance and opacity curves over the clip.
// The three sample lists and the pick mode live only as long as the object.
#include "effects/key/ColorSampleList.h"
#include "platform/framework/Geometry.h"
#include "platform/framework/Object.h"
#include "platform/win/WinTypes.h"
#include "media/PointList.h"

// Key kinds, in the order of the Transparency options dialog's list.
enum TranspKind : LONG {
    kKeyNone = 0,
    kKeyRgbDifference = 1,
    kKeyChroma = 2,
    kKeyLuminance = 3,
    kKeyBlueScreen = 4,
    kKeyGreenScreen = 5,
    kKeySuperScreen = 6,
    kKeyAuto = 7,
};

// Which sample list a picked colour goes to.
enum TranspPickMode : LONG { kPickTransparency = 0, kPickContent = 1, kPickBorder = 2 };

class CTranspParameters : public CObject {
    DECLARE_SERIAL(CTranspParameters)
public:
    CTranspParameters();
    CTranspParameters(const CTranspParameters& other);
    CTranspParameters& operator=(const CTranspParameters& other);

    // The record: key colour, three reserved values, kind, smoothing, the four
    // corners, then the tolerance and the opacity curve. A record that does not
    // read whole leaves the parameters as they were.
    void Serialize(CArchive& ar) override;

    // The tolerance curve's y at progress t (0 means the largest tolerance).
    int ToleranceAt(int t) const;
    // 9999 minus the opacity curve's y at t, limited to 0..9999 (9999: opaque).
    int OpacityAt(int t) const;
    // Sets the y of curve point `index`, keeping its x; other indexes are ignored.
    void SetToleranceValue(int index, int y);
    void SetOpacityValue(int index, int y);
    // Stores the key colour; for "Super Screen" also records it as the newest
    // sample of the list the pick mode chooses (at most 257 kept).
    void SetKeyColor(COLORREF color);
    // Empties the list the pick mode chooses.
    void ClearSamples();

    COLORREF m_crKey;
    LONG m_nReserved1;
    LONG m_nReserved2;
    LONG m_nReserved3;
    CPointList m_Tolerance;
    CPointList m_Opacity;
    LONG m_nKind;
    LONG m_nSmoothing;
    CPoint m_ptCorner[4];
    LONG m_nPickMode;
    CColorSampleList m_TranspSamples;
    CColorSampleList m_BorderSamples;
    CColorSampleList m_ContentSamples;

private:
    CColorSampleList* PickedList();
};

// The value of a curve at progress t: linear between its points, the first or
// last segment extended beyond them. A curve of one point is that point's y; an
// empty one answers `emptyValue`. The result is limited to the 32-bit range.
int CurveValueAt(const CPointList& curve, int t, int emptyValue);
