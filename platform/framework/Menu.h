#pragma once
// A menu as data: items with a command id, a text and state flags, separators and
// popups. The user interface turns it into real menus; the model only builds and
// reads it.
#include <memory>
#include <vector>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

// Item kinds and states.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
// How an item is named: by its command id (searched through the popups too) or by
// its position in this menu.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;

// GetMenuItemID of a popup item, GetMenuState of a missing one.
constexpr UINT kMenuNoItem = 0xFFFFFFFFu;

class CMenu {
public:
    CMenu() = default;
    CMenu(const CMenu& other);
    CMenu& operator=(const CMenu& other);
    CMenu(CMenu&&) noexcept = default;
    CMenu& operator=(CMenu&&) noexcept = default;
    ~CMenu() = default;

    // Appends a command (MF_STRING with MF_GRAYED / MF_CHECKED) or a separator.
    // FALSE for MF_POPUP: a popup is appended with its menu.
    BOOL AppendMenu(UINT flags, UINT id = 0, const CString& text = CString());
    // Appends `popup` as a popup item named `text`.
    BOOL AppendMenu(UINT flags, CMenu popup, const CString& text);
    // Inserts before the item that `position` names (by command or by position);
    // by position, -1 or the item count appends. FALSE when there is no such item.
    BOOL InsertMenu(UINT position, UINT flags, UINT id = 0, const CString& text = CString());
    // Removes the item (a popup with its menu). FALSE when there is no such item.
    BOOL RemoveMenu(UINT position, UINT flags);

    int GetMenuItemCount() const { return int(m_items.size()); }
    // The popup at `position`, or null when that item is no popup.
    CMenu* GetSubMenu(int position) const;
    // The command id at `position`: 0 for a separator, kMenuNoItem for a popup or none.
    UINT GetMenuItemID(int position) const;
    // Copies the item's text into `text` and returns its length; 0 and an empty text
    // when there is no such item.
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    // The item's flags (MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP), kMenuNoItem
    // when there is no such item.
    UINT GetMenuState(UINT item, UINT flags) const;
    // Sets or clears the check mark (MF_CHECKED in `check`); returns the previous
    // state (MF_CHECKED or MF_UNCHECKED), kMenuNoItem when there is no such item.
    UINT CheckMenuItem(UINT item, UINT check);
    // Greys (MF_GRAYED) or enables the item; returns its previous state like CheckMenuItem.
    UINT EnableMenuItem(UINT item, UINT enable);

private:
    struct Item {
        UINT flags = MF_STRING;
        UINT id = 0;
        CString text;
        std::unique_ptr<CMenu> popup;
    };
    struct Place {
        CMenu* menu = nullptr;
        size_t index = 0;
    };

    // The menu and index of the item `item` names, or a null menu.
    Place Locate(UINT item, UINT flags) const;

    std::vector<Item> m_items;
};
