/*
 * Stands in for the installed chooser during its lifetime, so nested instances must be destroyed
 * in reverse order.
 */
#include "platform/framework/ScriptedFileChooser.h"

CScriptedFileChooser::CScriptedFileChooser() : m_previous(GetFileChooser()) { SetFileChooser(this); }

CScriptedFileChooser::~CScriptedFileChooser() { SetFileChooser(m_previous); }

void CScriptedFileChooser::Answer(const CString& path) { m_answers.emplace_back(path); }

void CScriptedFileChooser::Cancel() { m_answers.emplace_back(std::nullopt); }

bool CScriptedFileChooser::Choose(const FileChooserRequest& request, CString& path)
{
    // Recorded before the answer is looked up, so cancelled requests are kept too.
    m_requests.push_back(request);
    if (m_answers.empty()) return false;
    std::optional<CString> answer = std::move(m_answers.front());
    m_answers.pop_front();
    // A queued cancel leaves `path` untouched.
    if (!answer) return false;
    path = *answer;
    return true;
}
