/*
 * Checks system colours in two stages: fixed classic values while no GUI application exists, then
 * values taken from the application's palette.
 */
#include "platform/win/SysColors.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

namespace {

TEST(SysColors, ClassicDefaultsWithoutAGuiThenTheDesktopPalette)
{
    const struct {
        int index;
        COLORREF classic;
    } cases[] = {
        {COLOR_WINDOW, RGB(255, 255, 255)},   {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_BTNFACE, RGB(192, 192, 192)},  {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_GRAYTEXT, RGB(128, 128, 128)}, {0, RGB(0, 0, 0)},
        {-1, RGB(0, 0, 0)},
    };
    // This loop has to run before the QGuiApplication is created, since its existence switches the
    // source of the colours. Indexes 0 and -1 are answered with black.
    for (const auto& c : cases) EXPECT_EQ(GetSysColor(c.index), c.classic) << c.index;

    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    // Distinct channels catch a swapped red and blue.
    QPalette palette = QGuiApplication::palette();
    // Each role gets its own colour, so a lookup of the wrong role shows up too.
    palette.setColor(QPalette::Active, QPalette::Base, QColor(10, 20, 30));
    palette.setColor(QPalette::Active, QPalette::Text, QColor(40, 50, 60));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(70, 80, 90));
    palette.setColor(QPalette::Active, QPalette::Dark, QColor(100, 110, 120));
    // Grey text comes from the Disabled group, unlike the other roles, which are read from Active.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 140, 150));
    QGuiApplication::setPalette(palette);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(10, 20, 30));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(40, 50, 60));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(70, 80, 90));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(100, 110, 120));
    EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), RGB(130, 140, 150));
    // An index without a palette role stays black with a GUI as well.
    EXPECT_EQ(GetSysColor(0), RGB(0, 0, 0));
}

}  // namespace
