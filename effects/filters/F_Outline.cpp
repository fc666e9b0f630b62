/*
 * Defines a tool-backed filter whose two 1..100 parameters, X and Y, become odd window sizes in
 * the value string.
 */
#include "effects/filters/F_Outline.h"

#include "effects/filters/ValueBuilders.h"
#include "res/Strings.h"

CF_Outline::CF_Outline()
{
    m_strName = LoadString(196);
    m_nTemplateId = 196;
    m_strTool = "outline_filt";
    m_strTemplate = "%d,%d,%d,%d";
    AddParam(1, 100, 1, "X");
    AddParam(1, 100, 1, "Y");
    m_pfnBuild = BuildWindowValues;
}
