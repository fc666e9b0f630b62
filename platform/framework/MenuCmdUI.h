#pragma once
// The update pass of a menu about to show, as a window runs it for its own menus
// and for the popups it tracks: each command item asks the routing chain whether it
// is enabled and checked.
#include "platform/framework/CmdTarget.h"
#include "platform/framework/Menu.h"

// Greys every command item of `menu` (popups included) that no target of `chain`
// enables, and checks those that a target checks. Separators and popups stay.
void UpdateMenuItems(CMenu& menu, const CCmdRouteChain& chain);
