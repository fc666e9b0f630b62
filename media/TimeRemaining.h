#pragma once
// The remaining time of a long operation as text for its progress display.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

// "1 hour, 0 minutes, 0 seconds remaining", "1 minute, 1 second remaining", ...;
// hours and minutes only when not 0 (minutes also after hours); empty under a second.
CString FormatTimeRemaining(DWORD ms);
