#pragma once
// The program's own cursors, drawn for this program at 1x and 2x, by cursor number.
#include <QCursor>

#include "platform/win/WinTypes.h"

// Zoom mode: a magnifier with a plus, and with a minus while Shift is held.
constexpr UINT kZoomInCursor = 165;
constexpr UINT kZoomOutCursor = 167;

// Cursor `id` for a screen of pixel ratio `dpr`; the arrow for a number the
// program has no cursor of.
QCursor LoadCursorResource(UINT id, qreal dpr = 1.0);
