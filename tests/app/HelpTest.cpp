/*
 * Runs the application's WinHelp against a small help folder and records what it opens or shows.
 * Pages go to a scripted shell, popup texts to CPopupWindows and error messages to a scripted
 * prompter. SetUp creates the folder and puts the shell into the project services before a test
 * calls InitInstance. Page and popup files are written by the tests themselves, so a test that
 * writes none sees the program without help.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/FrelApp.h"
#include "app/HelpPages.h"
#include "platform/framework/ScriptedPrompter.h"
#include "platform/win/Folders.h"
#include "platform/win/Profile.h"
#include "project/services/ProjectServices.h"

namespace {
// Windows that only keep the popups they were asked to show.
class CPopupWindows : public IAppWindows {
public:
    BOOL CreateMainFrame() override { return TRUE; }
    BOOL CreateDocumentFrame(CDocTemplate&, CDocument&) override { return TRUE; }
    void CloseDocumentFrames(CDocument&) override {}
    void ShowMainFrame() override {}
    CDocument* GetActiveDocument() override { return nullptr; }
    void ShowHelpPopup(const CString& text) override { popups.push_back(text); }
    std::vector<CString> popups;
};

void WriteText(const CString& path, const char* text) { std::ofstream(path, std::ios::binary) << text; }

class Help : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder + "help");
        // The current services are copied and only the shell is exchanged; the scope object keeps
        // this set in force for the length of the test.
        ProjectServices services = GetProjectServices();
        services.shell = &shell;
        scope = std::make_unique<CProjectServicesScope>(services);
        app.SetWindows(&windows);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The order of these members matters. The folder must exist before the application is built
    // from it, and the scope comes last so that it is destroyed first, while the shell it refers
    // to is still alive.
    const CString folder = GetDataFolder() + "program/";
    CFrelApp app{folder + "Frel30"};
    CPopupWindows windows;
    CScriptedShell shell;
    CScriptedPrompter prompter;
    std::unique_ptr<CProjectServicesScope> scope;
};
}

TEST_F(Help, TopicsPagesAndPopupsAreTheSameForBothHelpSettings)
{
    WriteText(folder + "help/index.html", "<html></html>");
    WriteText(folder + "help/2010a.html", "<html></html>");
    // The topics give their numbers in decimal and in hexadecimal: 0x3F0 is the 1008 asked for
    // below. In the shown text the carriage returns and the final line end are gone, but leading
    // spaces stay.
    WriteText(folder + "help/popup.txt",
              ".topic 1003\r\nThe alias shown for the clip.\r\nSecond line.\r\n.topic 0x3F0\n  Hex id.\n");
    struct Case {
        DWORD data;
        UINT command;
        const char* page;   // opened, or null
        const char* popup;  // shown, or null
    };
    const Case cases[] = {
        {HID_BASE_RESOURCE + 266, HELP_CONTEXT, "help/2010a.html", nullptr},
        {HID_BASE_RESOURCE + 113, HELP_CONTEXT, "help/index.html", nullptr},  // no page of its own
        {0, HELP_FINDER, "help/index.html", nullptr},
        {1003, HELP_CONTEXTPOPUP, nullptr, "The alias shown for the clip.\nSecond line."},
        {1008, HELP_CONTEXTPOPUP, nullptr, "  Hex id."},
        {1004, HELP_CONTEXTPOPUP, nullptr, nullptr},  // no such topic
        {1003, 2, nullptr, nullptr},                  // not a help command of the program
    };
    ASSERT_TRUE(app.InitInstance());
    const size_t shown = prompter.Messages().size();  // the sound component's
    for (int setting : {0, 1}) {
        app.GetProfile().WriteProfileInt("HELP", "HTMLHelp", setting);
        for (const Case& c : cases) {
            // Both records are emptied for each case, so a request that should do nothing cannot
            // pass on an earlier result.
            shell.m_opened.clear();
            windows.popups.clear();
            app.WinHelp(c.data, c.command);
            if (c.page) {
                ASSERT_EQ(shell.m_opened.size(), 1u) << c.data;
                EXPECT_EQ(shell.m_opened[0], folder + c.page);
            } else {
                EXPECT_TRUE(shell.m_opened.empty()) << c.data;
            }
            EXPECT_EQ(windows.popups, c.popup ? std::vector<CString>{c.popup} : std::vector<CString>{}) << c.data;
        }
    }
    // Even the unknown topic and the unknown command must stay silent.
    EXPECT_EQ(prompter.Messages().size(), shown);
    app.ExitInstance();
}

TEST_F(Help, WithoutPagesTheUserIsTold)
{
    ASSERT_TRUE(app.InitInstance());
    const size_t shown = prompter.Messages().size();
    // SetUp made the help folder but no page in it, so even the fallback to the index fails.
    app.WinHelp(HID_BASE_RESOURCE + 113, HELP_CONTEXT);
    EXPECT_TRUE(shell.m_opened.empty());
    ASSERT_EQ(prompter.Messages().size(), shown + 1);
    EXPECT_EQ(prompter.Messages().back().text, "Failed to launch help.");
    // The desktop's opener failing says the same.
    WriteText(folder + "help/index.html", "<html></html>");
    shell.m_bResult = FALSE;
    app.WinHelp(0, HELP_FINDER);
    // Counted from before the first failure: one message for the missing page, one for the shell's
    // refusal.
    EXPECT_EQ(prompter.Messages().size(), shown + 2);
    app.ExitInstance();
}
