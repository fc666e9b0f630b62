/*
 * Describes a tool-host effect with three settings of 1 to 100, starting at 50;
 * BuildNotePaperValues serves its three-integer template.
 */
#include "effects/filters/F_NotePaper.h"

#include "effects/filters/ValueBuilders.h"
#include "res/Strings.h"

CF_NotePaper::CF_NotePaper()
{
    m_strName = LoadString(194);
    m_nTemplateId = 194;
    m_strTool = "zu_NotePaper";
    m_strTemplate = "%d,%d,%d";
    AddParam(1, 100, 50, LoadString(267));
    AddParam(1, 100, 50, LoadString(268));
    AddParam(1, 100, 50, LoadString(269));
    m_pfnBuild = BuildNotePaperValues;
}
