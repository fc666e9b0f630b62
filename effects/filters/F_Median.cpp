/*
 * Describes a tool-host filter; BuildWindowValues makes its four integers, with both window sizes
 * starting at 3.
 */
#include "effects/filters/F_Median.h"

#include "effects/filters/ValueBuilders.h"
#include "res/Strings.h"

CF_Median::CF_Median()
{
    m_strName = LoadString(189);
    m_nTemplateId = 189;
    m_strTool = "median_filt";
    m_strTemplate = "%d,%d,%d,%d";
    AddParam(1, 100, 3, "X");
    AddParam(1, 100, 3, "Y");
    m_pfnBuild = BuildWindowValues;
}
