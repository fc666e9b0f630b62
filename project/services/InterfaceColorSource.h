#pragma once
// The application's interface colours as clips read them: the application installs
// its table; without it every colour is black.
#include <functional>

#include "platform/win/WinTypes.h"

void SetInterfaceColorSource(std::function<COLORREF(int index)> source);
COLORREF GetProjectInterfaceColor(int index);
