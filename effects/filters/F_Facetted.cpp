/*
 * Describes a tool-host effect with X and Y sizes of 1 to 100; BuildWindowValues serves its
 * four-integer template.
 */
#include "effects/filters/F_Facetted.h"

#include "effects/filters/ValueBuilders.h"
#include "res/Strings.h"

CF_Facetted::CF_Facetted()
{
    m_strName = LoadString(183);
    m_nTemplateId = 183;
    m_strTool = "facetted_effect";
    m_strTemplate = "%d,%d,%d,%d";
    AddParam(1, 100, 7, "X");
    AddParam(1, 100, 7, "Y");
    m_pfnBuild = BuildWindowValues;
}
