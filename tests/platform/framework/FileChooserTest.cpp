/*
 * Checks that file requests go to the installed chooser, and that a cancelled request leaves the
 * caller's path alone. A scripted chooser is installed while it exists and gone after its scope,
 * so the scope decides which requests it answers.
 */
#include "platform/framework/FileChooser.h"
#include "platform/framework/ScriptedFileChooser.h"

#include <gtest/gtest.h>

TEST(FileChooser, WithNoneInstalledEveryRequestIsCancelled)
{
    // Holds only if no earlier test left a chooser installed.
    ASSERT_EQ(GetFileChooser(), nullptr);
    CString path = "unchanged";
    EXPECT_FALSE(ChooseFile({true, "Save", "", "frp", ""}, path));
    EXPECT_EQ(path, "unchanged");
}

TEST(ScriptedFileChooser, AnswersCancelsAndRecordsRequests)
{
    {
        CScriptedFileChooser chooser;
        chooser.Answer("/tmp/a.frp");
        chooser.Cancel();

        CString path;
        EXPECT_TRUE(ChooseFile({false, "Open", "Projects|*.frp|", "frp", "/home"}, path));
        EXPECT_EQ(path, "/tmp/a.frp");

        path = "kept";
        EXPECT_FALSE(ChooseFile({true, "Save", "", "", ""}, path));
        EXPECT_EQ(path, "kept");
        // An unscripted request is a cancel too.
        EXPECT_FALSE(ChooseFile({true, "Again", "", "", ""}, path));

        // The third request is recorded as well, although no answer was queued for it.
        ASSERT_EQ(chooser.Requests().size(), 3u);
        EXPECT_FALSE(chooser.Requests()[0].save);
        EXPECT_EQ(chooser.Requests()[0].filter, "Projects|*.frp|");
        EXPECT_EQ(chooser.Requests()[0].initialPath, "/home");
        EXPECT_TRUE(chooser.Requests()[1].save);
    }
    EXPECT_EQ(GetFileChooser(), nullptr);
}
