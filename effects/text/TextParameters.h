#pragma once
// Everything a text clip draws: font, size, style, shadow, colours,
// justification, the text and its motion from the first to the last frame.
#include "platform/framework/Object.h"
#include "platform/framework/String.h"

class CArchive;

class CTextParameters : public CObject {
    DECLARE_SERIAL(CTextParameters)
public:
    CTextParameters() = default;
    CTextParameters(const CTextParameters&) = default;
    CTextParameters& operator=(const CTextParameters&) = default;
    ~CTextParameters() override = default;

    // Written inside the text clip's record, without a class tag. A failed read
    // throws and leaves the record as it was.
    void Serialize(CArchive& ar) override;

    LONG m_bBold = 0;
    LONG m_bItalic = 0;
    LONG m_bStrikeOut = 0;
    LONG m_bUnderline = 0;
    CString m_strFace = "Arial";
    // Low word: height in percent of the frame height (what is drawn); high
    // word: the same in points for the font dialog, 0 until known.
    LONG m_nSize = 24;
    LONG m_nStyle = 0;       // 0 plain, 1 emboss, 2 shadow
    LONG m_nShadowX = 0;     // percent of the frame width, -100..100
    LONG m_nShadowY = 0;     // percent of the frame height
    LONG m_nBrightness = 0;  // shadow grey level 0..255
    LONG m_nSmoothness = 0;  // shadow blur size 0..100
    // Offsets at the first and last frame in 1/100 % of the frame size.
    LONG m_nFirstX = 0;
    LONG m_nFirstY = 0;
    LONG m_nLastX = 0;
    LONG m_nLastY = 0;
    LONG m_nDynamic = 0;     // 0 user, 1 string, 2 drum
    LONG m_bInvert = 0;
    LONG m_nJustify = 0;     // 0 left, 1 right, 2 centre
    CString m_strText;       // lines separated by CR LF
    COLORREF m_crText = 0;
    COLORREF m_crBack = 0xFFFFFF;
};
