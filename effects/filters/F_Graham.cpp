/*
 * Describes a tool-host filter whose two window sizes start at 3; BuildWindowValues serves the
 * four-integer template.
 */
#include "effects/filters/F_Graham.h"

#include "effects/filters/ValueBuilders.h"
#include "res/Strings.h"

CF_Graham::CF_Graham()
{
    m_strName = LoadString(185);
    m_nTemplateId = 185;
    m_strTool = "graham_filt";
    m_strTemplate = "%d,%d,%d,%d";
    AddParam(1, 100, 3, "X");
    AddParam(1, 100, 3, "Y");
    m_pfnBuild = BuildWindowValues;
}
