#pragma once
// Modal dialogs answered by script: each queued action drives the dialog by its
// controls and returns its result; a dialog with nothing queued takes its
// template's standing answer, or is cancelled without one.
#include <QPushButton>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "ui/dialogs/HelpDialog.h"

class CScriptedModalRunner {
public:
    using Action = std::function<int(CHelpDialog&)>;

    CScriptedModalRunner()
    {
        CHelpDialog::SetModalRunner([this](CHelpDialog& d) { return Run(d); });
    }
    ~CScriptedModalRunner() { CHelpDialog::SetModalRunner(nullptr); }
    CScriptedModalRunner(const CScriptedModalRunner&) = delete;
    CScriptedModalRunner& operator=(const CScriptedModalRunner&) = delete;

    void Queue(UINT templateId, Action action) { m_actions[templateId].push_back(std::move(action)); }
    void SetStandingAnswer(UINT templateId, Action action) { m_standing[templateId] = std::move(action); }
    // Presses OK; the result says whether the dialog took it.
    static int PressOk(CHelpDialog& d)
    {
        d.Control<QPushButton>(IDOK)->click();
        return d.result() == IDOK ? IDOK : IDCANCEL;
    }

    std::vector<UINT> m_shown;

private:
    int Run(CHelpDialog& d)
    {
        m_shown.push_back(d.GetTemplateId());
        auto& queue = m_actions[d.GetTemplateId()];
        if (queue.empty()) {
            const auto standing = m_standing.find(d.GetTemplateId());
            return standing == m_standing.end() ? IDCANCEL : standing->second(d);
        }
        Action action = std::move(queue.front());
        queue.pop_front();
        return action(d);
    }

    std::map<UINT, std::deque<Action>> m_actions;
    std::map<UINT, Action> m_standing;
};
