/*
 * Translates a menu model into a Qt menu, calling itself for submenus, and stores each command id
 * in its action so that the choice can be read back.
 */
#include "ui/commands/PopupMenu.h"

#include <QAction>
#include <QMenu>

void FillPopupMenu(QMenu* popup, const CMenu& menu, const std::function<bool(CCmdUI&)>& update)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
        // Handled before the id is read, since a submenu entry is not a command.
        if (const CMenu* sub = menu.GetSubMenu(i)) {
            FillPopupMenu(popup->addMenu(QString::fromStdString(text)), *sub, update);
            continue;
        }
        if (menu.GetMenuState(UINT(i), MF_BYPOSITION) & MF_SEPARATOR) {
            popup->addSeparator();
            continue;
        }
        const UINT id = menu.GetMenuItemID(i);
        CCmdUI ui(id);
        // With no update callback, or no handler, the entry appears disabled.
        const bool handled = update && update(ui);
        QAction* action = popup->addAction(QString::fromStdString(text));
        action->setData(id);
        action->setEnabled(handled && ui.m_bEnabled);
        action->setCheckable(handled && ui.m_nCheck != 0);
        action->setChecked(handled && ui.m_nCheck != 0);
    }
}

UINT PopupCommand(const QAction* action) { return action ? action->data().toUInt() : 0; }
