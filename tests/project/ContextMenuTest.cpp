/*
 * Builds menus by hand, loads the program's own and asks clips for theirs, then checks texts, ids,
 * states and positions. Items flattens the top level of a menu into pairs, so a whole menu
 * compares in one step; popups show there only by name and are looked into through GetSubMenu. The
 * tests of the program's menus pin down positions and ids, so moving an entry in a menu makes them
 * fail.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/framework/Menu.h"
#include "project/TestClipsSupport.h"
#include "res/menus/Menus.h"

namespace {
// A menu's items as (id, text); separators are (0, "-"), popups (kMenuNoItem, name).
std::vector<std::pair<UINT, CString>> Items(const CMenu& menu)
{
    std::vector<std::pair<UINT, CString>> out;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
        if (menu.GetMenuState(UINT(i), MF_BYPOSITION) & MF_SEPARATOR) text = "-";
        out.push_back({menu.GetMenuItemID(i), text});
    }
    return out;
}

CMenu Loaded(UINT id)
{
    CMenu menu;
    // EXPECT and not ASSERT, because ASSERT works only in functions that return void.
    EXPECT_TRUE(LoadMenu(id, menu)) << id;
    return menu;
}

TEST(Menu, ItemsAreFoundByPositionOrByCommandInsidePopups)
{
    CMenu popup;
    popup.AppendMenu(MF_STRING, 10, "Ten");
    popup.AppendMenu(MF_STRING | MF_GRAYED, 11, "Eleven");
    CMenu menu;
    menu.AppendMenu(MF_STRING, 1, "One");
    // The popup moves into the menu; from here on it is reached through GetSubMenu.
    menu.AppendMenu(MF_POPUP, std::move(popup), "Sub");
    menu.AppendMenu(MF_SEPARATOR);
    EXPECT_FALSE(menu.AppendMenu(MF_POPUP, 2, "no menu given"));

    // By command the popup is searched; inserting there goes before that item.
    EXPECT_TRUE(menu.InsertMenu(11, MF_BYCOMMAND, 12, "Twelve"));
    EXPECT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | MF_CHECKED, 3, "Three"));
    // Position -1 means the end, so this item goes after the separator.
    EXPECT_TRUE(menu.InsertMenu(UINT(-1), MF_BYPOSITION, 4, "Four"));
    EXPECT_FALSE(menu.InsertMenu(99, MF_BYCOMMAND, 5, "Five"));
    using Row = std::pair<UINT, CString>;
    EXPECT_EQ(Items(menu), (std::vector<Row>{{3, "Three"}, {1, "One"}, {kMenuNoItem, "Sub"}, {0, "-"}, {4, "Four"}}));
    // "Three" was put in front, which moved the popup from position 1 to 2. Position 1 is now a
    // plain item and has no submenu.
    ASSERT_NE(menu.GetSubMenu(2), nullptr);
    EXPECT_EQ(menu.GetSubMenu(1), nullptr);
    EXPECT_EQ(Items(*menu.GetSubMenu(2)), (std::vector<Row>{{10, "Ten"}, {12, "Twelve"}, {11, "Eleven"}}));

    CString text;
    EXPECT_EQ(menu.GetMenuString(11, text, MF_BYCOMMAND), 6);
    EXPECT_EQ(text, "Eleven");
    EXPECT_EQ(menu.GetMenuState(11, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(menu.GetMenuState(3, MF_BYCOMMAND), MF_CHECKED);
    // Enabling and checking return the state from before the call: grayed here, unchecked on the
    // next line.
    EXPECT_EQ(menu.EnableMenuItem(11, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(menu.CheckMenuItem(10, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(menu.GetMenuState(10, MF_BYCOMMAND), MF_CHECKED);
    // An enabled, unchecked item has no state bits, and MF_STRING is 0.
    EXPECT_EQ(menu.GetMenuState(11, MF_BYCOMMAND), MF_STRING);
    EXPECT_EQ(menu.GetMenuState(99, MF_BYCOMMAND), kMenuNoItem);
    EXPECT_EQ(menu.GetMenuString(99, text, MF_BYCOMMAND), 0);
    EXPECT_EQ(text, "");

    // A copy is deep: changing it leaves the original.
    CMenu copy = menu;
    EXPECT_TRUE(copy.RemoveMenu(12, MF_BYCOMMAND));
    EXPECT_FALSE(copy.RemoveMenu(12, MF_BYCOMMAND));
    // Takes the whole popup out as one item, so five become four and position 4 is past the end
    // below.
    EXPECT_TRUE(copy.RemoveMenu(2, MF_BYPOSITION));
    EXPECT_EQ(copy.GetMenuItemCount(), 4);
    EXPECT_EQ(menu.GetSubMenu(2)->GetMenuItemCount(), 3);
    EXPECT_FALSE(copy.RemoveMenu(4, MF_BYPOSITION));
}

TEST(ProgramMenus, PopupsStandWhereTheirUsersLookForThem)
{
    const CMenu main = Loaded(kMainMenu);
    CString name;
    main.GetMenuString(2, name, MF_BYPOSITION);
    EXPECT_EQ(name, "&Clip");
    main.GetMenuString(3, name, MF_BYPOSITION);
    EXPECT_EQ(name, "&View");

    // The ruler-units list of the toolbar reads these, in ruler-unit order.
    const char* const units[] = {"1frame", "2 frames", "4 frames", "1/5 sec", "1/2 sec", "1 sec", "2 sec", "4 sec",
                                 "10 sec", "20 sec", "1 min", "2 min", "4 min", "10 min", "20 min"};
    // Position 3 is the View popup checked above, and its second entry is the ruler list.
    const CMenu* ruler = main.GetSubMenu(3)->GetSubMenu(1);
    ASSERT_NE(ruler, nullptr);
    ASSERT_EQ(ruler->GetMenuItemCount(), 15);
    for (int i = 0; i < 15; ++i) {
        CString text;
        ruler->GetMenuString(UINT(i), text, MF_BYPOSITION);
        // Removes the mark of the access key, which is not part of the unit's name.
        if (const size_t amp = text.find('&'); amp != CString::npos) text.erase(amp, 1);
        EXPECT_EQ(text, units[i]);
        // The ids run without a gap from 32798 to 32812, so the id less 32798 is the position in
        // the list.
        EXPECT_EQ(ruler->GetMenuItemID(i), UINT(32798 + i));
    }

    const CMenu context = Loaded(kContextMenus);
    const std::pair<int, const char*> named[] = {
        {1, "AVIMark"}, {4, "Project"}, {6, "Selection"}, {7, "MiniFrame"}, {8, "PreviewPopup"}};
    for (auto [position, popupName] : named) {
        context.GetMenuString(UINT(position), name, MF_BYPOSITION);
        EXPECT_EQ(name, popupName);
        EXPECT_NE(context.GetSubMenu(position), nullptr);
    }
    EXPECT_EQ(GetCommandText(kContextMenus, 7, 32931), "Keep on top");
    // The strips menu holds every item the sides take away.
    for (UINT command : {32781u, 32790u, 32793u, 32783u, 32789u, 32773u, 32774u})
        EXPECT_NE(context.GetSubMenu(0)->GetMenuState(command, MF_BYCOMMAND), kMenuNoItem) << command;
    // The marks popup: in, out, a separator, ten bookmarks.
    const CMenu* marks = context.GetSubMenu(1);
    EXPECT_EQ(marks->GetMenuItemCount(), 13);
    EXPECT_EQ(marks->GetMenuItemID(12), 32828u);

    CMenu none;
    none.AppendMenu(MF_STRING, 1, "stale");
    // A failed load empties the menu it was given, so the stale item does not survive.
    EXPECT_FALSE(LoadMenu(999, none));
    EXPECT_EQ(none.GetMenuItemCount(), 0);
    EXPECT_EQ(GetCommandText(kMainMenu, 2, 32917), "");  // not in the clip popup
}

TEST(ClipMenus, TextsComeFromTheProgramsMenus)
{
    using Row = std::pair<UINT, CString>;
    // Texts are compared to the letter, with the access key marks, the tab before the shortcut and
    // the blank after "Del".
    const std::vector<Row> base = {{32784, "&Tune...\tEnter"},
                                   {32782, "&Alias..."},
                                   {32813, "&Delete\tDel "},
                                   {0, "-"},
                                   {32792, "I&nfo...\tAlt+Enter"}};
    auto clip = MakeClip<CTestVideoClip>(0, 0, 0, 10);
    CMenu menu;
    clip->BuildContextMenu(&menu);
    EXPECT_EQ(Items(menu), base);

    // The strip's menu goes after whatever the menu already holds.
    CMenu strip;
    strip.AppendMenu(MF_STRING, 1, "first");
    clip->BuildStripContextMenu(&strip);
    std::vector<Row> want = {{1, "first"}};
    want.insert(want.end(), base.begin(), base.end());
    want.insert(want.end(), {{0, "-"}, {32917, "Mark in"}, {32918, "Mark out"}, {32919, "Split"}});
    EXPECT_EQ(Items(strip), want);
}

// A clip class with its own items comes first in the strip's menu as well.
class CMenuClip : public CTestVideoClip {
public:
    using CTestVideoClip::CTestVideoClip;
    // The own item is added before the base class's, so it comes first in both menus.
    void BuildContextMenu(CMenu* menu) override
    {
        AppendClipCommand(menu, 32785);
        CPane::BuildContextMenu(menu);
    }
};

TEST(ClipMenus, TheStripMenuStartsWithTheClassesOwnMenu)
{
    CMenuClip clip("/media/clip.avi", 15000);
    CMenu menu;
    clip.BuildStripContextMenu(&menu);
    // One own item, the five common ones, a separator and the three strip commands make ten, so
    // position 9 is the last. The strip menu thus gets its first part through the overridden
    // method.
    ASSERT_EQ(menu.GetMenuItemCount(), 10);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "T&rimming...");
    EXPECT_EQ(menu.GetMenuItemID(9), 32919u);
}
}
