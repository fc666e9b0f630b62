/*
 * Builds a two-level CMenu, turns it into a QMenu with FillPopupMenu and checks that the actions
 * carry over the texts, the order, the states set by the update callback and the command ids.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "support/QtTestEnvironment.h"
#include "ui/commands/PopupMenu.h"

namespace {
TEST(PopupMenu, ActionsCarryThePopupsTextsStatesAndCommands)
{
    CMenu more;
    more.AppendMenu(MF_STRING, 3, "&Three");
    CMenu menu;
    menu.AppendMenu(MF_STRING, 1, "Insert &movie...");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 2, "&Two");
    menu.AppendMenu(MF_STRING, 4, "No handler");
    menu.AppendMenu(MF_POPUP, std::move(more), "More");
    // 1 enabled, 2 disabled, 3 enabled and checked; 4 has no handler.
    const auto update = [](CCmdUI& ui) {
        // Returning false reports the command as unhandled, so action 3 below has to come out
        // disabled and unchecked.
        if (ui.m_nID == 4) return false;
        ui.Enable(ui.m_nID != 2);
        ui.SetCheck(ui.m_nID == 3 ? 1 : 0);
        return true;
    };
    QMenu popup;
    FillPopupMenu(&popup, menu, update);

    const QList<QAction*> actions = popup.actions();
    // Three commands, one separator and one submenu; the separator takes index 1.
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), "Insert &movie...");
    EXPECT_EQ(PopupCommand(actions[0]), 1u);
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_FALSE(actions[3]->isEnabled());
    EXPECT_FALSE(actions[3]->isChecked());
    QMenu* sub = actions[4]->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->title(), "More");
    ASSERT_EQ(sub->actions().size(), 1);
    EXPECT_TRUE(sub->actions()[0]->isChecked());
    EXPECT_EQ(PopupCommand(sub->actions()[0]), 3u);
    // QMenu::exec returns null when nothing is picked, so null has to give an id that no item here
    // uses.
    EXPECT_EQ(PopupCommand(nullptr), 0u);
}
}
