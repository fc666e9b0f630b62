/*
 * Stores and loads a text clip's settings as a run of values without names. Both branches must
 * list the same fields in the same order and width, or the values after a mismatch come from the
 * wrong bytes.
 */
#include "effects/text/TextParameters.h"

#include "platform/framework/Archive.h"

IMPLEMENT_SERIAL(CTextParameters, CObject, VERSIONABLE_SCHEMA | 3)

void CTextParameters::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_bBold << m_bItalic << m_bStrikeOut << m_bUnderline;
        ar << m_strFace;
        ar << m_nSize << m_nStyle << m_nShadowX << m_nShadowY << m_nBrightness << m_nSmoothness;
        ar << m_nFirstX << m_nFirstY << m_nLastX << m_nLastY << m_nDynamic << m_bInvert << m_nJustify;
        ar << m_strText;
        ar << DWORD(m_crText) << DWORD(m_crBack);
        return;
    }
    // A read that throws leaves before the assignment at the end, so *this never holds half a
    // record.
    CTextParameters t;
    ar >> t.m_bBold >> t.m_bItalic >> t.m_bStrikeOut >> t.m_bUnderline;
    ar >> t.m_strFace;
    ar >> t.m_nSize >> t.m_nStyle >> t.m_nShadowX >> t.m_nShadowY >> t.m_nBrightness >> t.m_nSmoothness;
    ar >> t.m_nFirstX >> t.m_nFirstY >> t.m_nLastX >> t.m_nLastY >> t.m_nDynamic >> t.m_bInvert >> t.m_nJustify;
    ar >> t.m_strText;
    DWORD text, back;
    ar >> text >> back;
    t.m_crText = text;
    t.m_crBack = back;
    *this = t;
}
