/*
 * Keeps a menu as a tree: each CMenu owns a list of items, and a popup item owns its nested CMenu.
 * Operations that name an item go through Locate, which returns the menu holding it and its index
 * there, so a command id given to the top menu can change an item deep inside a popup. Pointers
 * from GetSubMenu stay owned by the tree and die with their item.
 */
#include "platform/framework/Menu.h"

namespace {
// The state bits an item keeps; kind bits come from how it was added.
constexpr UINT kStateFlags = MF_GRAYED | MF_CHECKED;

// Sets the `mask` bits of `state` as in `value`; the bits they had before.
UINT ReplaceFlags(UINT& state, UINT mask, UINT value)
{
    // With state 0x0009, mask MF_CHECKED and value MF_BYPOSITION, this returns 0x0008 and leaves
    // 0x0001: lookup bits in the value never reach the item.
    const UINT previous = state & mask;
    state = (state & ~mask) | (value & mask);
    return previous;
}
}

CMenu::CMenu(const CMenu& other) { *this = other; }

CMenu& CMenu::operator=(const CMenu& other)
{
    if (this == &other) return *this;
    // The copy is completed before the old items go. A failed allocation thus leaves this menu as
    // it was, and a menu can be assigned from one of its own popups, which the move below
    // destroys.
    std::vector<Item> items;
    items.reserve(other.m_items.size());
    for (const Item& item : other.m_items)
        items.push_back({item.flags, item.id, item.text,
                         item.popup ? std::make_unique<CMenu>(*item.popup) : nullptr});
    m_items = std::move(items);
    return *this;
}

BOOL CMenu::AppendMenu(UINT flags, UINT id, const CString& text)
{
    // Position kMenuNoItem makes InsertMenu append without a lookup.
    return InsertMenu(kMenuNoItem, flags | MF_BYPOSITION, id, text);
}

BOOL CMenu::AppendMenu(UINT flags, CMenu popup, const CString& text)
{
    Item item;
    item.flags = MF_POPUP | (flags & kStateFlags);
    item.id = 0;
    item.text = text;
    item.popup = std::make_unique<CMenu>(std::move(popup));
    m_items.push_back(std::move(item));
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT id, const CString& text)
{
    if (flags & MF_POPUP) return FALSE;
    Item item;
    // A separator keeps id 0 and no text or state, whatever the caller passed.
    if (flags & MF_SEPARATOR) {
        item.flags = MF_SEPARATOR;
    } else {
        item.flags = MF_STRING | (flags & kStateFlags);
        item.id = id;
        item.text = text;
    }
    CMenu* menu = this;
    size_t index = m_items.size();
    // Appending needs its own case because Locate accepts existing items only. With three items,
    // position 3 appends and position 4 fails. By command, kMenuNoItem is looked up as an ordinary
    // id.
    if (!((flags & MF_BYPOSITION) && (position == kMenuNoItem || position == m_items.size()))) {
        const Place place = Locate(position, flags);
        if (!place.menu) return FALSE;
        menu = place.menu;
        index = place.index;
    }
    // By command, the list may belong to a popup, so the new item lands beside the one named.
    menu->m_items.insert(menu->m_items.begin() + std::ptrdiff_t(index), std::move(item));
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags)
{
    const Place place = Locate(position, flags);
    if (!place.menu) return FALSE;
    place.menu->m_items.erase(place.menu->m_items.begin() + std::ptrdiff_t(place.index));
    return TRUE;
}

CMenu* CMenu::GetSubMenu(int position) const
{
    if (position < 0 || size_t(position) >= m_items.size()) return nullptr;
    return m_items[size_t(position)].popup.get();
}

UINT CMenu::GetMenuItemID(int position) const
{
    if (position < 0 || size_t(position) >= m_items.size()) return kMenuNoItem;
    const Item& item = m_items[size_t(position)];
    // A popup's stored id is 0, which would otherwise look like a separator's.
    return item.popup ? kMenuNoItem : item.id;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    text.clear();
    const Place place = Locate(item, flags);
    if (!place.menu) return 0;
    text = place.menu->m_items[place.index].text;
    return int(text.size());
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    const Place place = Locate(item, flags);
    return place.menu ? place.menu->m_items[place.index].flags : kMenuNoItem;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check)
{
    const Place place = Locate(item, check);
    if (!place.menu) return kMenuNoItem;
    return ReplaceFlags(place.menu->m_items[place.index].flags, MF_CHECKED, check);
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable)
{
    const Place place = Locate(item, enable);
    if (!place.menu) return kMenuNoItem;
    return ReplaceFlags(place.menu->m_items[place.index].flags, MF_GRAYED, enable);
}

CMenu::Place CMenu::Locate(UINT item, UINT flags) const
{
    // Lets const readers and the modifying methods share one lookup; the readers only look at the
    // result.
    CMenu* self = const_cast<CMenu*>(this);
    if (flags & MF_BYPOSITION) {
        // Positions count in this menu only and do not reach into popups.
        if (item >= m_items.size()) return {};
        return {self, size_t(item)};
    }
    // By command: items in order, each popup searched where it stands.
    for (size_t i = 0; i < m_items.size(); ++i) {
        // The first match in depth-first order wins when ids repeat. A popup item itself can be
        // named only by position, and separators are skipped so that their id 0 matches nothing.
        const Item& entry = m_items[i];
        if (entry.popup) {
            const Place inner = entry.popup->Locate(item, flags);
            if (inner.menu) return inner;
        } else if (!(entry.flags & MF_SEPARATOR) && entry.id == item) {
            return {self, i};
        }
    }
    return {};
}
