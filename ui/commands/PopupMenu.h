#pragma once
// The popups the model builds (a clip's menu, the strips menu) as Qt menus. Their
// texts are the popup's own, so they get actions of their own rather than the
// registry's shared ones, whose texts are the main menu's.
#include <functional>

#include "platform/framework/CmdTarget.h"
#include "platform/framework/Menu.h"

class QAction;
class QMenu;

// Fills `popup` with one action per command of `menu` (popups and separators as they
// stand), enabled and checked as `update` says at the time of filling. Each action's
// data is its command id.
void FillPopupMenu(QMenu* popup, const CMenu& menu, const std::function<bool(CCmdUI&)>& update);

// The command of an action FillPopupMenu made; 0 for none.
UINT PopupCommand(const QAction* action);
