/*
 * Asks Qt for the primary screen's width, with 1024 as the fallback, also when no screen is
 * present.
 */
#include "platform/gdi/Screen.h"

#include <QGuiApplication>
#include <QScreen>

int GetScreenWidth()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 1024;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}
