#pragma once
// The screen the program runs on.

// Width in pixels of the primary screen; 1,024 when no QGuiApplication runs.
int GetScreenWidth();
