#include "platform/win/Shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "TempFolder.h"

TEST(Shell, TypeNamesDifferByKind)
{
    TempFolder dir;
    WriteText(dir.File("notes.txt"), "plain words\n");
    WriteText(dir.File("shot.png"), std::string("\x89PNG\r\n\x1a\n", 8));
    CString text = GetFileTypeName(dir.File("notes.txt"));
    CString png = GetFileTypeName(dir.File("shot.png"));
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(png.empty());
    EXPECT_NE(text, png);
    EXPECT_EQ(GetFileTypeName(""), "");
}

// A stand-in opener on PATH records the arguments it was given.
TEST(Shell, OpenHandsThePathOverAsOneArgument)
{
    TempFolder dir;
    std::string bin = dir.File("bin");
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    std::string log = dir.File("args");
    WriteText(bin + "/xdg-open",
              "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + log + ".part'\nmv '" + log +
                  ".part' '" + log + "'\n");
    ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0700), 0);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);

    std::string tricky = dir.File("a b;$(touch pwned)'\".avi");
    EXPECT_TRUE(ShellOpen(tricky));
    // The opener runs on its own; wait for its record (bounded by the test's timeout).
    while (access(log.c_str(), F_OK) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadText(log), "[" + tricky + "]");
    EXPECT_NE(access(dir.File("pwned").c_str(), F_OK), 0);

    // A relative name that looks like an option reaches the opener as a full path.
    std::remove(log.c_str());
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    EXPECT_TRUE(ShellOpen("-v"));
    while (access(log.c_str(), F_OK) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadText(log), "[" + dir.Path() + "/-v]");

    setenv("PATH", dir.File("empty").c_str(), 1);
    EXPECT_FALSE(ShellOpen(tricky)) << "no opener to start";
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(chdir("/"), 0);
}
