/*
 * Defines a tool-backed filter without parameters, so its value string is the same at every time.
 */
#include "effects/filters/F_Sharp.h"

#include "effects/filters/ValueBuilders.h"
#include "res/Strings.h"

CF_Sharp::CF_Sharp()
{
    m_strName = LoadString(202);
    m_nTemplateId = 199;
    m_strTool = "sharp_filt";
    m_strTemplate = "%d,%d,%d,%d";
    m_pfnBuild = BuildSharpeningValues;
}
