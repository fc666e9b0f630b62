/*
 * Describes a tool-host effect whose X and Y sizes, from 1 to 100, go through BuildWindowValues.
 */
#include "effects/filters/F_Mosaic.h"

#include "effects/filters/ValueBuilders.h"
#include "res/Strings.h"

CF_Mosaic::CF_Mosaic()
{
    m_strName = LoadString(191);
    m_nTemplateId = 191;
    m_strTool = "mosaic_effect";
    m_strTemplate = "%d,%d,%d,%d";
    AddParam(1, 100, 3, "X");
    AddParam(1, 100, 3, "Y");
    m_pfnBuild = BuildWindowValues;
}
