/*
 * Describes a tool-host effect with X and Y windows of 1 to 100, turned into values by
 * BuildWindowValues.
 */
#include "effects/filters/F_Maximum.h"

#include "effects/filters/ValueBuilders.h"
#include "res/Strings.h"

CF_Maximum::CF_Maximum()
{
    m_strName = LoadString(188);
    m_nTemplateId = 188;
    m_strTool = "maximum_effect";
    m_strTemplate = "%d,%d,%d,%d";
    AddParam(1, 100, 3, "X");
    AddParam(1, 100, 3, "Y");
    m_pfnBuild = BuildWindowValues;
}
