/*
 * Describes a tool-host filter without adjustable parameters, so BuildSharpeningValues must supply
 * all four integers.
 */
#include "effects/filters/F_HeavySharp.h"

#include "effects/filters/ValueBuilders.h"
#include "res/Strings.h"

CF_HeavySharp::CF_HeavySharp()
{
    m_strName = LoadString(199);
    m_nTemplateId = 199;
    m_strTool = "heavysharp_filt";
    m_strTemplate = "%d,%d,%d,%d";
    m_pfnBuild = BuildSharpeningValues;
}
