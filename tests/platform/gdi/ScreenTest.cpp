/*
 * Checks the screen width without an application, then with one on a configured offscreen screen;
 * the order matters because the first check needs no application to exist.
 */
#include "platform/gdi/Screen.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

TEST(Screen, WidthOfThePrimaryScreenOrTheFallback)
{
    EXPECT_EQ(GetScreenWidth(), 1024);  // no application yet

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString config = folder.filePath("screen.json");
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 1280 differs from the fallback of 1024, so falling back cannot pass the second check.
    file.write(R"({"screens":[{"name":"s0","x":0,"y":0,"width":1280,"height":720,"logicalDpi":96,"dpr":1.0}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    {
        QGuiApplication app(argc, argv);
        EXPECT_EQ(GetScreenWidth(), 1280);
    }
}
