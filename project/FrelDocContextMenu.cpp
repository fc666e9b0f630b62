// The strips' context menus: the clip under the click gets its own menu, empty strips
// the strips menu of their side, and the transition strip its custom transitions.
#include "platform/framework/Menu.h"
#include "platform/framework/MessageBox.h"
#include "project/FrelDoc.h"
#include "project/Pane.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"
#include "res/menus/Menus.h"

namespace {
constexpr int kStripsPopup = 0;
constexpr int kTransitionStrip = 1;
constexpr UINT kCmdInsertSound = 32789;
// The inserts that make pictures: the sound side offers none of them.
constexpr UINT kPictureInserts[] = {32781, 32790, 32793, 32783};
constexpr UINT kIdsInsertTransition = 101;
constexpr UINT kIdsNoCustomTransition = 102;
}

void CFrelDoc::ShowVideoContextMenu(UINT, int x, int y, int firstStrip) { ShowContextMenu(TRUE, x, y, firstStrip); }

void CFrelDoc::ShowSoundContextMenu(UINT, int x, int y, int firstStrip) { ShowContextMenu(FALSE, x, y, firstStrip); }

void CFrelDoc::ShowContextMenu(BOOL video, int x, int y, int firstStrip)
{
    const CPoint at = PointToTimeStrip(CPoint(x, y), firstStrip);
    SetInsertPoint(at.x, at.y, video);
    if (CPane* pane = FindClipAt(at, video)) {
        ShowClipMenu(pane);
        return;
    }
    ShowStripsMenu(video, video && at.y == kTransitionStrip);
}

BOOL CFrelDoc::BuildStripsMenu(BOOL video, BOOL transitionStrip, CMenu& menu) const
{
    menu = CMenu();
    if (video && transitionStrip) {
        const CTransitionArray& custom = GetProjectServices().app->m_customTransitions;
        const CString prefix = LoadString(kIdsInsertTransition);
        for (size_t i = 0; i < custom.size() && i < size_t(kCustomTransitionCommands); ++i)
            menu.AppendMenu(MF_STRING, kCmdFirstCustomTransition + UINT(i), prefix + custom[i]->GetAlias());
        return menu.GetMenuItemCount() > 0;
    }
    CMenu all;
    LoadMenu(kContextMenus, all);
    if (const CMenu* strips = all.GetSubMenu(kStripsPopup)) menu = *strips;
    if (video) {
        menu.RemoveMenu(kCmdInsertSound, MF_BYCOMMAND);
    } else {
        for (UINT command : kPictureInserts) menu.RemoveMenu(command, MF_BYCOMMAND);
    }
    return TRUE;
}

void CFrelDoc::ShowStripsMenu(BOOL video, BOOL transitionStrip)
{
    m_bContextVideo = video ? TRUE : FALSE;
    CMenu menu;
    if (!BuildStripsMenu(video, transitionStrip, menu)) {
        AfxMessageBox(LoadString(kIdsNoCustomTransition));
        return;
    }
    GetProjectServices().mainFrame->TrackPopupMenu(menu);
}

void CFrelDoc::ShowClipMenu(CPane* pane)
{
    if (!pane) return;
    // The strip's menu: the marks and Split that follow the clip's own commands act
    // at the insert point the click has just set.
    CMenu menu;
    pane->BuildStripContextMenu(&menu);
    GetProjectServices().mainFrame->TrackPopupMenu(menu);
}
