/*
 * Copies, compares, stores and converts a parameter record by walking one table of member
 * pointers, so these operations agree on the fields and their order. The tool name, the label and
 * the two custom numbers lie outside the table, and each method handles them separately.
 */
#include "transitions/TransitionParameters.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/Archive.h"

IMPLEMENT_SERIAL(CTransitionParameters, CObject, VERSIONABLE_SCHEMA | 3)

using P = CTransitionParameters;
// The position is the format: entry 0 is the start percent, entry 7 the end point's y, entry 24
// the custom flag. Reordering would put values from stored data and modules into the wrong members
// without an error, and a numbered member left out would be neither copied, compared nor stored.
const P::Field P::kFields[TransitionParamBlock::kFieldCount] = {
    &P::m_nStartPercent, &P::m_nEndPercent,
    &P::m_bStartPoint, &P::m_nStartX, &P::m_nStartY,
    &P::m_bEndPoint, &P::m_nEndX, &P::m_nEndY,
    &P::m_bBorderSupported, &P::m_bColorBorder, &P::m_nBorderSize, &P::m_crBorder,
    &P::m_bAngleSupported, &P::m_bAngle45, &P::m_nAngle,
    &P::m_bPushOutSupported, &P::m_bPushOut, &P::m_bReverse, &P::m_bShowActualSources,
    &P::m_nReserved1, &P::m_nReserved2, &P::m_nReserved3,
    &P::m_bSmoothingSupported, &P::m_nSmoothing, &P::m_bCustomSupported,
};

namespace {
// Zeroes the whole field first, since the caller's block may be uninitialised. That also supplies
// the closing zero, because at most N - 1 bytes are copied over it.
template <size_t N>
void PutText(char (&field)[N], const CString& text)
{
    const size_t n = std::min(text.size(), N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), n);
}

template <size_t N>
CString GetText(const char (&field)[N])
{
    // The search is bounded by N, so a field without a zero gives all its N bytes instead of
    // reading on into the next member.
    const void* end = std::memchr(field, 0, N);
    return CString(field, end ? static_cast<const char*>(end) - field : N);
}
}

CTransitionParameters& CTransitionParameters::operator=(const CTransitionParameters& other)
{
    if (this == &other) return *this;
    m_strToolName = other.m_strToolName;
    for (Field f : kFields) this->*f = other.*f;
    m_strCustomLabel = other.m_strCustomLabel;
    m_nCustomValue = other.m_nCustomValue;
    m_nCustomMax = other.m_nCustomMax;
    return *this;
}

bool CTransitionParameters::operator==(const CTransitionParameters& other) const
{
    // The reserved fields and the supported flags count too, not just the settings.
    for (Field f : kFields)
        if (this->*f != other.*f) return false;
    return m_strToolName == other.m_strToolName && m_strCustomLabel == other.m_strCustomLabel &&
           m_nCustomValue == other.m_nCustomValue && m_nCustomMax == other.m_nCustomMax;
}

void CTransitionParameters::SetDefaults()
{
    // A fresh record takes its values from the member initialisers in the class, such as 100 for
    // the end percent, so those are the one place to change a default.
    CTransitionParameters defaults;
    defaults.m_strToolName = m_strToolName;
    *this = defaults;
}

void CTransitionParameters::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strToolName;
        for (Field f : kFields) ar << LONG(this->*f);
        ar << m_strCustomLabel << LONG(m_nCustomValue) << LONG(m_nCustomMax);
        return;
    }
    // Filled completely before it is assigned, so an exception midway leaves this record alone.
    CTransitionParameters in;
    ar >> in.m_strToolName;
    for (Field f : kFields) {
        LONG v;
        ar >> v;
        in.*f = v;
    }
    LONG value, maximum;
    ar >> in.m_strCustomLabel >> value >> maximum;
    in.m_nCustomValue = value;
    in.m_nCustomMax = maximum;
    *this = in;
}

void CTransitionParameters::ToParamBlock(TransitionParamBlock& block) const
{
    block.size = int32_t(sizeof(TransitionParamBlock));
    PutText(block.name, m_strToolName);
    for (int i = 0; i < TransitionParamBlock::kFieldCount; ++i) block.fields[i] = this->*kFields[i];
    PutText(block.label, m_strCustomLabel);
    block.customValue = m_nCustomValue;
    block.customMaximum = m_nCustomMax;
}

void CTransitionParameters::FromParamBlock(const TransitionParamBlock& block)
{
    m_strToolName = GetText(block.name);
    for (int i = 0; i < TransitionParamBlock::kFieldCount; ++i) this->*kFields[i] = block.fields[i];
    m_strCustomLabel = GetText(block.label);
    m_nCustomValue = block.customValue;
    m_nCustomMax = block.customMaximum;
}
