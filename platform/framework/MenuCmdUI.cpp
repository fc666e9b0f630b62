/*
 * Walks a menu tree depth first and writes each command's enabled and checked state as the routing
 * chain reports it.
 */
#include "platform/framework/MenuCmdUI.h"

void UpdateMenuItems(CMenu& menu, const CCmdRouteChain& chain)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (CMenu* popup = menu.GetSubMenu(i)) {
            UpdateMenuItems(*popup, chain);
            continue;
        }
        const UINT position = UINT(i);
        if (menu.GetMenuState(position, MF_BYPOSITION) & MF_SEPARATOR) continue;
        CCmdUI ui(menu.GetMenuItemID(i));
        chain.Update(ui);
        // Addressed by position because a lookup by id would reach only the first of several items
        // sharing it.
        menu.EnableMenuItem(position, MF_BYPOSITION | (ui.m_bEnabled ? MF_ENABLED : MF_GRAYED));
        menu.CheckMenuItem(position, MF_BYPOSITION | (ui.m_nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
}
