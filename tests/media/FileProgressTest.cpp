/*
 * Drives CFileProgress against a fake window and compares the exact calls that window receives.
 * The fixture installs a factory handing out scripted windows; each writes what it is told into a
 * log shared with the test, which reads the log or sets its cancel flag. The factory is a global
 * setting, so the fixture removes it again, and the headless test relies on finding none.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/FileProgress.h"

namespace {

// What the scripted window was told, kept after the window is gone.
struct WindowLog {
    std::vector<std::string> calls;
    bool cancelled = false;
};

class ScriptedWindow : public IFileProgressWindow {
public:
    explicit ScriptedWindow(std::shared_ptr<WindowLog> log) : m_log(std::move(log)) {}
    // Logged apart from "destroy", so a test can tell a window that was closed from one that was
    // also freed.
    ~ScriptedWindow() override { m_log->calls.push_back("deleted"); }
    void Create(const CString& name, BOOL cancelAllowed) override
    {
        m_log->calls.push_back("create " + name + (cancelAllowed ? " cancel" : " no-cancel"));
    }
    void SetRange(int low, int high) override { m_log->calls.push_back(FormatString("range %d %d", low, high)); }
    void SetPos(int position) override { m_log->calls.push_back(FormatString("pos %d", position)); }
    bool Cancelled() const override { return m_log->cancelled; }
    void Destroy() override { m_log->calls.push_back("destroy"); }

private:
    std::shared_ptr<WindowLog> m_log;
};

class FileProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda keeps its own reference to the log, so a window can still write to it while
        // being deleted.
        SetFileProgressWindowFactory([log = m_log] { return std::make_unique<ScriptedWindow>(log); });
    }
    void TearDown() override { SetFileProgressWindowFactory(nullptr); }
    std::shared_ptr<WindowLog> m_log = std::make_shared<WindowLog>();
};

TEST_F(FileProgressTest, WindowLivesFromBeginToEndAndShowsTheFileName)
{
    CFileProgress progress("/home/u/pictures/holiday.final.jpg", TRUE);
    EXPECT_EQ(progress.GetName(), "holiday.final.jpg");
    EXPECT_FALSE(progress.HasWindow());
    progress.Begin();
    EXPECT_TRUE(progress.HasWindow());
    EXPECT_EQ(progress.Step(3, 10), TRUE);
    progress.End();
    EXPECT_FALSE(progress.HasWindow());
    EXPECT_EQ(m_log->calls, (std::vector<std::string>{"create holiday.final.jpg cancel", "range 0 10", "pos 3",
                                                     "destroy", "deleted"}));
}

TEST_F(FileProgressTest, StepAnswersFalseOnceCancelled)
{
    CFileProgress progress("plain.bmp", TRUE);
    progress.Begin();
    EXPECT_EQ(progress.Step(1, 5), TRUE);
    m_log->cancelled = true;
    EXPECT_EQ(progress.Step(2, 5), FALSE);
}

TEST_F(FileProgressTest, WindowLeftOpenGoesWithTheProgress)
{
    {
        CFileProgress progress("a.png", FALSE);
        progress.Begin();
        progress.Begin();   // a second Begin does not leave the first window behind
    }
    // The second Begin closes and frees the first window before it creates its own; the destructor
    // then does the same for the second, without any End.
    EXPECT_EQ(m_log->calls, (std::vector<std::string>{"create a.png no-cancel", "destroy", "deleted",
                                                     "create a.png no-cancel", "destroy", "deleted"}));
}

TEST(FileProgressHeadless, WithoutAFactoryThereIsNoWindowAndNoCancel)
{
    CFileProgress progress("x.png", TRUE);
    progress.Begin();
    EXPECT_FALSE(progress.HasWindow());
    // With no window there is nothing to report a cancel, so Step answers TRUE although cancelling
    // was allowed.
    EXPECT_EQ(progress.Step(5, 5), TRUE);
    progress.End();
}

}
