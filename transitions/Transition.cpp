/*
 * Copies, stores and renders a transition. The tool is found by the name in the parameter record
 * whenever it is needed; the index only picks the starting record in the constructor and is then
 * carried along.
 */
#include "transitions/Transition.h"

#include "platform/framework/Archive.h"
#include "transitions/TransitionTool.h"
#include "transitions/TransitionToolList.h"

IMPLEMENT_SERIAL(CTransition, CObject, VERSIONABLE_SCHEMA | 3)

CTransition::CTransition(int toolIndex) : m_nToolIndex(toolIndex)
{
    if (const CTransitionTool* tool = GetTransitionTool(toolIndex)) m_params = tool->m_params;
}

CTransition& CTransition::operator=(const CTransition& other)
{
    if (this == &other) return *this;
    m_nToolIndex = other.m_nToolIndex;
    m_params = other.m_params;
    m_strAlias = other.m_strAlias;
    return *this;
}

CTransitionTool* CTransition::GetTool() const { return FindTransitionTool(m_params.m_strToolName); }

void CTransition::Render(CImage* a, CImage* b, int count, double position, const CTransitionParameters& params,
                         CImage* dst) const
{
    if (CTransitionTool* tool = GetTool()) tool->RenderStep(a, b, count, position, params, dst);
}

void CTransition::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_params.Serialize(ar);
        // Nothing in the stream marks the parts, so the reading below must keep this order.
        ar << LONG(m_nToolIndex) << m_strAlias;
        return;
    }
    // An exception from the archive leaves before the final assignment, so a partial read ends
    // with the temporary.
    CTransition in;
    in.m_params.Serialize(ar);
    LONG index;
    ar >> index >> in.m_strAlias;
    in.m_nToolIndex = index;
    *this = in;
}
