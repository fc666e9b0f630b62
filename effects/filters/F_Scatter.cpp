/*
 * Defines a tool-backed filter with the same X and Y window parameters and builder as the outline
 * filter.
 */
#include "effects/filters/F_Scatter.h"

#include "effects/filters/ValueBuilders.h"
#include "res/Strings.h"

CF_Scatter::CF_Scatter()
{
    m_strName = LoadString(197);
    m_nTemplateId = 197;
    m_strTool = "tornado_drawing";
    m_strTemplate = "%d,%d,%d,%d";
    AddParam(1, 100, 1, "X");
    AddParam(1, 100, 1, "Y");
    m_pfnBuild = BuildWindowValues;
}
