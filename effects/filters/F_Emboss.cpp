/*
 * Only describes a tool-host effect: BuildEmbossValues supplies the values, whose last template
 * item is a colour of three numbers.
 */
#include "effects/filters/F_Emboss.h"

#include "effects/filters/ValueBuilders.h"
#include "res/Strings.h"

CF_Emboss::CF_Emboss()
{
    m_strName = LoadString(181);
    m_nTemplateId = 181;
    m_strTool = "emboss_effect";
    m_strTemplate = "%d,%d,%d,%d,%c";
    m_bHasAngle = TRUE;
    m_nAngleStart = m_nAngleEnd = 0;
    m_bHasColor = TRUE;
    m_crStart = m_crEnd = RGB(128, 128, 128);
    m_pfnBuild = BuildEmbossValues;
}
