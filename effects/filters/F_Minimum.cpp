/*
 * Describes a tool-host effect that shares BuildWindowValues and its four-integer template with
 * the other window filters.
 */
#include "effects/filters/F_Minimum.h"

#include "effects/filters/ValueBuilders.h"
#include "res/Strings.h"

CF_Minimum::CF_Minimum()
{
    m_strName = LoadString(190);
    m_nTemplateId = 190;
    m_strTool = "minimum_effect";
    m_strTemplate = "%d,%d,%d,%d";
    AddParam(1, 100, 3, "X");
    AddParam(1, 100, 3, "Y");
    m_pfnBuild = BuildWindowValues;
}
