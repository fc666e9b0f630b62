/*
 * Checks the capacity that the cache derives from the width of a configured offscreen screen.
 */
#include "media/FrameBitmapCache.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

// The capacity follows the screen: 1,024 pixels wide gives 816 entries.
TEST(FrameBitmapCacheCapacity, FollowsTheScreenWidth)
{
    const char* fixtures = std::getenv("FREL_FIXTURES");
    if (!fixtures) GTEST_SKIP() << "FREL_FIXTURES not set";
    // Has to be set before the QGuiApplication is built, because Qt chooses and configures its
    // platform plugin there.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + fixtures + "/offscreen.json");
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    CFrameBitmapCache cache;
    EXPECT_EQ(CFrameBitmapCache::GetCapacity(), 816);
}
