#pragma once
// Drawing attributes of a device context: pens, brushes, fonts and the flags of
// the drawing calls. Pens and brushes are plain values, selected by copy.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

// Background modes for text.
constexpr int TRANSPARENT = 1;

// Line drawing modes: the pen's colour, or the inverse of what lies beneath
// (drawing the same line twice then restores the picture).
constexpr int R2_NOT = 6;
constexpr int R2_COPYPEN = 13;
constexpr int OPAQUE = 2;

// Stretch modes. Every stretch here deletes the rows and columns it drops, as
// COLORONCOLOR does; the mode is kept so that callers can set and restore it.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

// DrawText flags.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;  // with DT_SINGLELINE only
constexpr UINT DT_BOTTOM = 0x0008;   // with DT_SINGLELINE only
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// A cosmetic pen, one pixel wide.
struct CPen {
    int style = PS_SOLID;
    COLORREF color = RGB(0, 0, 0);
    constexpr CPen() = default;
    constexpr CPen(int nStyle, COLORREF c) : style(nStyle), color(c) {}
    constexpr bool IsNull() const { return style == PS_NULL; }
    constexpr bool operator==(const CPen&) const = default;
};

// A solid brush, or a hollow one that paints nothing.
struct CBrush {
    bool hollow = false;
    COLORREF color = RGB(255, 255, 255);
    constexpr CBrush() = default;
    constexpr explicit CBrush(COLORREF c) : hollow(false), color(c) {}
    static constexpr CBrush Hollow() { CBrush b; b.hollow = true; return b; }
    constexpr bool operator==(const CBrush&) const = default;
};

// Font weights.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

// A font by height and face. A negative height is the character height in pixels,
// a positive one the cell height (ascent + descent), 0 a default size. A weight of
// 0 is the normal one. A face the system lacks is replaced by its own choice.
struct CFont {
    int height = 0;
    CString face;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    CFont() = default;
    CFont(int nHeight, CString strFace) : height(nHeight), face(std::move(strFace)) {}
    CFont(int nHeight, CString strFace, int nWeight, bool bItalic, bool bUnderline, bool bStrikeOut)
        : height(nHeight), face(std::move(strFace)), weight(nWeight), italic(bItalic), underline(bUnderline),
          strikeOut(bStrikeOut)
    {
    }
    bool operator==(const CFont&) const = default;
};
