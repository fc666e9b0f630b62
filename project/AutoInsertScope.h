#pragma once
// Several files inserted at once are placed one after another whatever the insert
// preferences say; the preference comes back however the insertion ends.
#include "project/services/ProjectServices.h"

class CAutoInsertScope {
public:
    explicit CAutoInsertScope(BOOL on)
        : m_prefs(GetProjectServices().app->m_insertPreferences), m_nSaved(m_prefs.useAutoInsert)
    {
        if (on) m_prefs.useAutoInsert = 1;
    }
    ~CAutoInsertScope() { m_prefs.useAutoInsert = m_nSaved; }
    CAutoInsertScope(const CAutoInsertScope&) = delete;
    CAutoInsertScope& operator=(const CAutoInsertScope&) = delete;

private:
    InsertPreferences& m_prefs;
    int m_nSaved;
};
