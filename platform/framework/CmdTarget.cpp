/*
 * Looks commands up in a per-target map and walks a chain of targets until one has an entry for
 * the id.
 */
#include "platform/framework/CmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

BOOL CCmdTarget::OnCommand(UINT id)
{
    auto it = m_commands.find(id);
    if (it == m_commands.end()) return FALSE;
    it->second.handler();
    return TRUE;
}

BOOL CCmdTarget::OnUpdateCommand(CCmdUI& ui)
{
    auto it = m_commands.find(ui.m_nID);
    if (it == m_commands.end()) return FALSE;
    if (it->second.update) it->second.update(ui);
    else ui.Enable(TRUE);
    return TRUE;
}

void CCmdTarget::AddCommand(UINT id, std::function<void()> handler, std::function<void(CCmdUI&)> update)
{
    // Adding an id again replaces both of its earlier handlers.
    m_commands[id] = {std::move(handler), std::move(update)};
}

BOOL CCmdRouteChain::Route(UINT id) const
{
    for (CCmdTarget* target : m_targets)
        if (target && target->OnCommand(id)) return TRUE;
    return FALSE;
}

BOOL CCmdRouteChain::Update(CCmdUI& ui) const
{
    // Disabled first, so a command that no target claims ends up disabled whatever state `ui`
    // arrived in.
    ui.Enable(FALSE);
    for (CCmdTarget* target : m_targets)
        if (target && target->OnUpdateCommand(ui)) return TRUE;
    return FALSE;
}
