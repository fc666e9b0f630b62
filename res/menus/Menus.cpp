#include "res/menus/Menus.h"

#include <iterator>
#include <span>

namespace {
// One line of a menu table: `depth` 0 is a top-level item, 1 an item of the popup
// above it, and so on. A popup line has MF_POPUP and no id.
struct MenuLine {
    int depth;
    UINT flags;
    UINT id;
    const char* text;
};

constexpr UINT S = MF_STRING;
constexpr UINT P = MF_POPUP;
constexpr UINT SEP = MF_SEPARATOR;

const MenuLine kMain[] = {
#include "res/menus/main.inc"
};
const MenuLine kContext[] = {
#include "res/menus/context.inc"
};
const MenuLine kClipMarks[] = {
#include "res/menus/clipmarks.inc"
};

// Appends the lines of `depth` from `next` on to `menu`, each popup with the
// deeper lines that follow it.
void Build(std::span<const MenuLine> lines, size_t& next, int depth, CMenu& menu)
{
    while (next < lines.size() && lines[next].depth == depth) {
        const MenuLine& line = lines[next++];
        if (line.flags & MF_POPUP) {
            CMenu popup;
            Build(lines, next, depth + 1, popup);
            menu.AppendMenu(line.flags, std::move(popup), line.text);
        } else {
            menu.AppendMenu(line.flags, line.id, line.text);
        }
    }
}

CMenu Make(std::span<const MenuLine> lines)
{
    CMenu menu;
    size_t next = 0;
    Build(lines, next, 0, menu);
    return menu;
}

const CMenu* Find(UINT id)
{
    static const CMenu main = Make(kMain);
    static const CMenu context = Make(kContext);
    static const CMenu clipMarks = Make(kClipMarks);
    switch (id) {
    case kMainMenu: return &main;
    case kContextMenus: return &context;
    case kClipMarksMenu: return &clipMarks;
    default: return nullptr;
    }
}
}

BOOL LoadMenu(UINT id, CMenu& menu)
{
    const CMenu* found = Find(id);
    menu = found ? *found : CMenu();
    return found ? TRUE : FALSE;
}

CString GetCommandText(UINT id, int popup, UINT command)
{
    const CMenu* menu = Find(id);
    const CMenu* sub = menu ? menu->GetSubMenu(popup) : nullptr;
    CString text;
    if (sub) sub->GetMenuString(command, text, MF_BYCOMMAND);
    return text;
}
