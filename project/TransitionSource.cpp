/*
 * Offers a single format and reads the tool index when the data is requested, not before.
 */
#include "project/TransitionSource.h"

#include "project/ClipPayloads.h"

CTransitionSource::CTransitionSource() { DelayRenderData(GetTransitionFormat()); }

BOOL CTransitionSource::OnRenderData(CLIPFORMAT format, std::vector<BYTE>& bytes)
{
    if (format != GetTransitionFormat()) return FALSE;
    bytes = MakePayloadValue(DWORD(m_nTool));
    return TRUE;
}
