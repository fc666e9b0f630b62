/*
 * Implements the parameter set that filters and catalogue entries share: deep copying, the time
 * curve and the stored record. Loading fills a temporary set and then assigns it, so it relies on
 * the copy operator to carry every field. The dialog lookup goes through the installed template
 * source.
 */
#include "effects/filters/FilterParameters.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "effects/filters/FilterDialogTemplates.h"
#include "platform/framework/Archive.h"

IMPLEMENT_SERIAL(CFilterParameters, CObject, VERSIONABLE_SCHEMA | 3)

namespace {
// Bytes of the smallest parameter record: four int32 and an empty counted string.
constexpr ULONGLONG kMinParamRecord = 17;
}

CFilterParameters::CFilterParameters(const CFilterParameters& other) : CObject() { *this = other; }

// Written by hand because the parameters are held by unique_ptr. A new field must be added here as
// well, or it is lost both in copies and on loading, which ends in this assignment.
CFilterParameters& CFilterParameters::operator=(const CFilterParameters& other)
{
    if (this == &other) return *this;
    // The copies are complete before m_params is replaced, so a failed allocation leaves the old
    // parameters in place.
    std::vector<std::unique_ptr<CIntParam>> params;
    params.reserve(other.m_params.size());
    for (const auto& p : other.m_params) params.push_back(std::make_unique<CIntParam>(*p));
    m_params = std::move(params);
    m_strName = other.m_strName;
    m_strNote = other.m_strNote;
    m_strTool = other.m_strTool;
    m_strTemplate = other.m_strTemplate;
    m_bHasBool = other.m_bHasBool;
    m_bBool = other.m_bBool;
    m_strBoolCaption = other.m_strBoolCaption;
    m_bHasAngle = other.m_bHasAngle;
    m_nAngleStart = other.m_nAngleStart;
    m_nAngleEnd = other.m_nAngleEnd;
    m_bHasColor = other.m_bHasColor;
    m_crStart = other.m_crStart;
    m_crEnd = other.m_crEnd;
    m_nKneeX = other.m_nKneeX;
    m_nKneeY = other.m_nKneeY;
    m_nTemplateId = other.m_nTemplateId;
    m_pfnBuild = other.m_pfnBuild;
    return *this;
}

DialogTemplateHandle CFilterParameters::LoadDialogTemplate() const
{
    if (m_nTemplateId == -1) return nullptr;
    IFilterDialogTemplates* templates = GetFilterDialogTemplates();
    return templates ? templates->FindDialogTemplate(m_nTemplateId) : nullptr;
}

// Two straight pieces meet at the knee, whose y counts down from the top: at t = kx the result is
// 10000 - ky. With a knee of (2000, 3000), t = 1000 gives 7000 * 1000 / 2000 = 3500, and t = 6000
// gives 7000 + 4000 * 3000 / 8000 = 8500. The default knee of (5000, 5000) maps 0..10000 to
// itself. The max with 1 avoids a division by zero when the knee lies on the left or right edge.
int CFilterParameters::CurveMap(int t) const
{
    // The knee is dragged within 0..10000; a stored one outside is taken at the edge.
    const int64_t kx = std::clamp(m_nKneeX, 0, 10000);
    const int64_t ky = std::clamp(m_nKneeY, 0, 10000);
    int64_t v;
    if (t < kx)
        v = (10000 - ky) * t / std::max<int64_t>(kx, 1);
    else
        v = (10000 - ky) + (t - kx) * ky / std::max<int64_t>(10000 - kx, 1);
    // Since t itself is not clamped, a value far outside 0..10000 could exceed int after scaling.
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void CFilterParameters::AddParam(int min, int max, int def, const CString& name)
{
    m_params.push_back(std::make_unique<CIntParam>(min, max, def, name));
}

// Storing and loading must keep the same field order and widths, since the record carries no field
// names.
void CFilterParameters::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strName << m_strNote << m_strTool << m_strTemplate;
        ar << LONG(m_params.size());
        for (const auto& p : m_params) p->Serialize(ar);
        ar << LONG(m_bHasBool) << LONG(m_bBool) << m_strBoolCaption;
        ar << LONG(m_bHasAngle) << LONG(m_nAngleStart) << LONG(m_nAngleEnd);
        ar << LONG(m_bHasColor) << DWORD(m_crStart) << DWORD(m_crEnd);
        // The knee is written as one raw block of two LONGs and has to be read back the same way.
        const LONG knee[2] = {m_nKneeX, m_nKneeY};
        ar.Write(knee, sizeof knee);
        return;
    }
    // Everything is read into a new set first: a bad record leaves this one as it was.
    CFilterParameters in;
    ar >> in.m_strName >> in.m_strNote >> in.m_strTool >> in.m_strTemplate;
    LONG count;
    ar >> count;
    // A negative count must be stopped here, because the cast to ULONGLONG below would turn it
    // into a huge number.
    if (count < 0) AfxThrowArchiveException(CArchiveException::generic);
    // Comes before the reserve, so a count from a damaged file is checked before memory is
    // requested for it.
    ar.CheckAvailable(ULONGLONG(count), kMinParamRecord);
    in.m_params.reserve(size_t(count));
    for (LONG i = 0; i < count; ++i) {
        auto p = std::make_unique<CIntParam>(0, 0, 0, CString());
        p->Serialize(ar);
        in.m_params.push_back(std::move(p));
    }
    LONG hasBool, boolValue, hasAngle, angleStart, angleEnd, hasColor;
    DWORD crStart, crEnd;
    ar >> hasBool >> boolValue >> in.m_strBoolCaption;
    ar >> hasAngle >> angleStart >> angleEnd;
    ar >> hasColor >> crStart >> crEnd;
    LONG knee[2];
    ar.Read(knee, sizeof knee);
    in.m_bHasBool = hasBool, in.m_bBool = boolValue;
    in.m_bHasAngle = hasAngle, in.m_nAngleStart = angleStart, in.m_nAngleEnd = angleEnd;
    in.m_bHasColor = hasColor, in.m_crStart = crStart, in.m_crEnd = crEnd;
    in.m_nKneeX = knee[0], in.m_nKneeY = knee[1];
    // The template id and the builder are not stored: they stay as they are.
    in.m_nTemplateId = m_nTemplateId;
    // Without these two lines the final assignment would overwrite both with the defaults of the
    // new set, -1 and null.
    in.m_pfnBuild = m_pfnBuild;
    *this = in;
}
