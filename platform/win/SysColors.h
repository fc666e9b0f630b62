#pragma once
// The system colours: the desktop's palette while a GUI application runs, else
// the platform's classic defaults.
#include "platform/win/WinTypes.h"

constexpr int COLOR_WINDOW = 5;       // window background (white)
constexpr int COLOR_WINDOWTEXT = 8;   // text in windows (black)
constexpr int COLOR_BTNFACE = 15;     // face of buttons and dialogs (192 grey)
constexpr int COLOR_BTNSHADOW = 16;   // shadow edge of buttons (128 grey)
constexpr int COLOR_GRAYTEXT = 17;    // disabled, greyed text (128 grey)

// The colour of `index`; black for an index not listed above.
COLORREF GetSysColor(int index);
