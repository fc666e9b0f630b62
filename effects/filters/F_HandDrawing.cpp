/*
 * Describes a tool-host effect by name, template and two window sizes, leaving the four template
 * values to BuildWindowValues.
 */
#include "effects/filters/F_HandDrawing.h"

#include "effects/filters/ValueBuilders.h"
#include "res/Strings.h"

CF_HandDrawing::CF_HandDrawing()
{
    m_strName = LoadString(187);
    m_nTemplateId = 187;
    m_strTool = "hand_drawing";
    m_strTemplate = "%d,%d,%d,%d";
    AddParam(1, 100, 3, "X");
    AddParam(1, 100, 3, "Y");
    m_pfnBuild = BuildWindowValues;
}
