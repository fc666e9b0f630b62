/*
 * Defines a tool-backed smoothing filter whose X and Y values p each give a window of 2p + 1.
 */
#include "effects/filters/F_Smooth.h"

#include "effects/filters/ValueBuilders.h"
#include "res/Strings.h"

CF_Smooth::CF_Smooth()
{
    m_strName = LoadString(201);
    m_nTemplateId = 201;
    m_strTool = "smooth_simp";
    m_strTemplate = "%d,%d,%d,%d";
    AddParam(1, 100, 1, "X");
    AddParam(1, 100, 1, "Y");
    m_pfnBuild = BuildWindowValues;
}
