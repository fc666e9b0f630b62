/*
 * Creates one QAction per command id on demand and ties it to two routing callbacks. A trigger
 * goes to Execute, which refreshes the action's state, routes the command and refreshes again.
 * Without an update router every refreshed action ends up disabled.
 */
#include "ui/commands/ActionRegistry.h"

#include <QAction>

#include "res/Strings.h"
#include "ui/commands/Accelerators.h"

CActionRegistry::CActionRegistry(QObject* parent) : QObject(parent) {}

void CActionRegistry::SetRouters(CommandRouter command, UpdateRouter update)
{
    m_route = std::move(command);
    m_update = std::move(update);
}

QAction* CActionRegistry::Find(UINT id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QAction* CActionRegistry::Action(UINT id, const CString& text)
{
    if (QAction* found = Find(id)) {
        // An action first requested without text takes it from a later call; text already set is
        // kept.
        if (found->text().isEmpty() && !text.empty()) found->setText(QString::fromStdString(text.substr(0, text.find('\t'))));
        return found;
    }
    auto* action = new QAction(this);
    action->setObjectName(QString::number(id));
    action->setText(QString::fromStdString(text.substr(0, text.find('\t'))));
    action->setShortcuts(AcceleratorsFor(id));
    // A focused text field keeps its own keys; the window's other children share them.
    action->setShortcutContext(Qt::WindowShortcut);
    // String: "status prompt\ntooltip".
    const CString prompt = LoadString(id);
    const size_t nl = prompt.find('\n');
    // "Open a project\nOpen" gives the first part as status tip and the second as tooltip; without
    // a newline the whole string is the status tip.
    action->setStatusTip(QString::fromStdString(prompt.substr(0, nl)));
    if (nl != CString::npos) action->setToolTip(QString::fromStdString(prompt.substr(nl + 1)));
    // Its shortcut stays dead until an update finds a handler and enables it.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    m_actions.emplace(id, action);
    return action;
}

void CActionRegistry::UpdateAction(UINT id)
{
    QAction* action = Find(id);
    if (!action) return;
    CCmdUI ui(id);
    const bool handled = m_update && m_update(ui);
    action->setEnabled(handled && ui.m_bEnabled);
    // Any nonzero check value counts as checked, so 2 looks the same as 1.
    action->setCheckable(handled && ui.m_nCheck != 0);
    action->setChecked(handled && ui.m_nCheck != 0);
}

void CActionRegistry::UpdateAll()
{
    for (const auto& [id, action] : m_actions) UpdateAction(id);
}

bool CActionRegistry::Execute(UINT id)
{
    UpdateAction(id);
    QAction* action = Find(id);
    // An id that has no action yet is still routed.
    if (action && !action->isEnabled()) return false;
    // The check box state Qt toggled on trigger is the update pass's business.
    const bool ran = m_route && m_route(id);
    // Puts back the check mark the trigger toggled and shows what the command changed.
    UpdateAction(id);
    return ran;
}
