/*
 * Finds a system colour by its index in a small table that pairs each one with a palette group, a
 * role and a fallback.
 */
#include "platform/win/SysColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
struct SysColor {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    COLORREF fallback;
};

constexpr SysColor kColors[] = {
    {COLOR_WINDOW, QPalette::Active, QPalette::Base, RGB(255, 255, 255)},
    {COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text, RGB(0, 0, 0)},
    {COLOR_BTNFACE, QPalette::Active, QPalette::Button, RGB(192, 192, 192)},
    {COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark, RGB(128, 128, 128)},
    {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text, RGB(128, 128, 128)},
};
}

COLORREF GetSysColor(int index)
{
    for (const SysColor& c : kColors) {
        if (c.index != index) continue;
        // The palette is the GUI application's; a console one has none.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return c.fallback;
        // Read anew at each call, so a changed palette shows in the next result. Alpha is dropped,
        // as the packed colour has only three channels.
        const QColor q = QGuiApplication::palette().color(c.group, c.role);
        return RGB(q.red(), q.green(), q.blue());
    }
    return RGB(0, 0, 0);
}
