/*
 * Holds the installed colour chooser in an atomic pointer and forwards requests to it; without
 * one, `color` is left untouched.
 */
#include "platform/framework/ColorChooser.h"

#include <atomic>

namespace {
std::atomic<IColorChooser*> g_chooser{nullptr};
}

void SetColorChooser(IColorChooser* chooser) { g_chooser.store(chooser); }

IColorChooser* GetColorChooser() { return g_chooser.load(); }

bool ChooseColor(COLORREF initial, COLORREF& color)
{
    IColorChooser* chooser = GetColorChooser();
    return chooser ? chooser->Choose(initial, color) : false;
}
