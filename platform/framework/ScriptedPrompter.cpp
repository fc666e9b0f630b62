#include "platform/framework/ScriptedPrompter.h"

// Restoring what GetPrompter() gave is exact: the default prompter reinstalled
// behaves as none installed.
CScriptedPrompter::CScriptedPrompter() : m_previous(GetPrompter()) { SetPrompter(this); }

CScriptedPrompter::~CScriptedPrompter() { SetPrompter(m_previous); }

void CScriptedPrompter::Answer(int id) { m_answers.push_back(id); }

int CScriptedPrompter::Prompt(const CString& text, UINT type)
{
    m_messages.push_back({text, type});
    if (m_answers.empty()) return CStderrPrompter::CautiousAnswer(type);
    int id = m_answers.front();
    m_answers.pop_front();
    return id;
}
