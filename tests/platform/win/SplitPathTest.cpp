/*
 * Checks cutting a path into drive, folder, title and extension and joining it again. The table's
 * paths must survive the round trip unchanged.
 */
#include "platform/win/SplitPath.h"

#include <gtest/gtest.h>

TEST(SplitPath, SplitsIntoDriveFolderTitleAndExtension)
{
    struct Case {
        const char* path;
        PathParts parts;
    };
    // The last dot after the last separator starts the extension, so clip.tar.gz gives .gz and the
    // dot in /a.b/ is ignored. A drive needs a letter: 1: stays in the folder part.
    const Case cases[] = {
        {"/home/u/clip.avi", {"", "/home/u/", "clip", ".avi"}},
        {"clip.tar.gz", {"", "", "clip.tar", ".gz"}},
        {"/a.b/noext", {"", "/a.b/", "noext", ""}},
        {"/a/dir/", {"", "/a/dir/", "", ""}},
        {"C:\\Video\\x.frp", {"C:", "\\Video\\", "x", ".frp"}},
        {"d:rel/x", {"d:", "rel/", "x", ""}},
        {"1:/x.y", {"", "1:/", "x", ".y"}},
        {"mixed\\and/sep.wav", {"", "mixed\\and/", "sep", ".wav"}},
        {"/x/.hidden", {"", "/x/", "", ".hidden"}},
        {"trailing.", {"", "", "trailing", "."}},
        {"", {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        PathParts got = SplitPath(c.path);
        EXPECT_EQ(got.drive, c.parts.drive) << c.path;
        EXPECT_EQ(got.dir, c.parts.dir) << c.path;
        EXPECT_EQ(got.fname, c.parts.fname) << c.path;
        EXPECT_EQ(got.ext, c.parts.ext) << c.path;
        EXPECT_EQ(MakePath(got), c.path) << "split and join give the path back";
    }
}

TEST(SplitPath, JoiningAddsMissingSeparators)
{
    // The colon, the slash and the dot are each put in where the given part lacks them.
    EXPECT_EQ(MakePath("C", "dir", "name", "ext"), "C:dir/name.ext");
    EXPECT_EQ(MakePath("", "/a/", "shot", ".bmp"), "/a/shot.bmp");
    EXPECT_EQ(MakePath("", "", "shot", ""), "shot");
}
