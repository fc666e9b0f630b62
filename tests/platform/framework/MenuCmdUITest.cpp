/*
 * Checks that updating a menu sets the enabled and checked state of its items from a chain of
 * command targets. UpdateMenuItems walks the menu and its popups and looks for a target that
 * handles the item's command; that target's update handler, where there is one, sets the state
 * through CCmdUI.
 */
#include <gtest/gtest.h>

#include "platform/framework/MenuCmdUI.h"

namespace {
// Handles 1 (enabled), 2 (disabled) and 3 (enabled and checked); not 4.
class CTarget : public CCmdTarget {
public:
    CTarget()
    {
        // With no update handler, having the command is enough to enable the item.
        AddCommand(1, [] {});
        AddCommand(2, [] {}, [](CCmdUI& ui) { ui.Enable(FALSE); });
        AddCommand(3, [] {}, [](CCmdUI& ui) {
            ui.Enable(TRUE);
            ui.SetCheck(1);
        });
    }
};

TEST(MenuUpdate, EveryCommandItemTakesItsStateFromTheChainPopupsIncluded)
{
    CMenu popup;
    popup.AppendMenu(MF_STRING, 3, "three");
    // Starts out checked, so the update has to clear old state as well as set new.
    popup.AppendMenu(MF_STRING | MF_CHECKED, 1, "one, checked before");
    CMenu menu;
    menu.AppendMenu(MF_STRING | MF_GRAYED, 1, "one");
    menu.AppendMenu(MF_STRING, 2, "two");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 4, "no handler");
    menu.AppendMenu(MF_POPUP, std::move(popup), "more");

    CTarget target;
    // The null entry must be skipped, not end the search.
    UpdateMenuItems(menu, CCmdRouteChain({nullptr, &target}));
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION), MF_STRING);
    EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION), MF_GRAYED);
    EXPECT_EQ(menu.GetMenuState(2, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(menu.GetMenuState(3, MF_BYPOSITION), MF_GRAYED);
    const CMenu* more = menu.GetSubMenu(4);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->GetMenuState(0, MF_BYPOSITION), MF_CHECKED);
    EXPECT_EQ(more->GetMenuState(1, MF_BYPOSITION), MF_STRING);
}
}
