/*
 * Checks the auto-insert index against the current custom transitions, read-only at lookup and in
 * place when resolving.
 */
#include "project/services/ApplicationState.h"

CTransition* CApplicationState::GetAutoInsertTransition() const
{
    const int index = m_insertPreferences.autoInsertTransition;
    if (index < 0 || index >= int(m_customTransitions.size())) return nullptr;
    return m_customTransitions[size_t(index)].get();
}

void CApplicationState::ResolveAutoInsertTransition()
{
    // A reference, so the correction is stored: with 3 transitions, 3 becomes -1.
    int& index = m_insertPreferences.autoInsertTransition;
    if (index < -1 || index >= int(m_customTransitions.size())) index = -1;
}
