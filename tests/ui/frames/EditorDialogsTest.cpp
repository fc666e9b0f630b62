/*
 * Opens the editor's dialogs through their menu commands and checks what reaches the project, the
 * application and the main window. Answers are queued by dialog template id before a command is
 * run, because the dialog is opened and answered inside that call. The runner also records the ids
 * of the dialogs shown, which lets a test check their order and number.
 */
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/FrelApp.h"
#include "platform/framework/ScriptedPrompter.h"
#include "platform/win/Folders.h"
#include "project/FrelDoc.h"
#include "project/services/ProjectServices.h"
#include "support/EditorFixture.h"
#include "support/QtTestEnvironment.h"
#include "support/ScriptedDialogs.h"
#include "ui/app/WidgetWindows.h"
#include "ui/commands/ActionRegistry.h"
#include "ui/dialogs/ColorPropertiesDlg.h"
#include "ui/dialogs/GeneralPropertiesDlg.h"
#include "ui/dialogs/PresetNameDlg.h"
#include "ui/dialogs/PresetsDlg.h"
#include "ui/dialogs/PreviewOptionsDlg.h"
#include "ui/frames/MainFrame.h"
#include "ui/services/WidgetDialogFactory.h"

namespace {

// The editor with a new project open; every dialog shown is checked to fit the screen.
class EditorDialogs : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_TRUE(app.InitInstance());
        // New opens the general properties before it returns, so the answer has to be waiting.
        runner.Queue(CGeneralPropertiesDlg::IDD, Fits(CScriptedModalRunner::PressOk));
        ASSERT_TRUE(Run(ID_FILE_NEW));
        doc = dynamic_cast<CFrelDoc*>(Frame().GetActiveDocument());
        ASSERT_NE(doc, nullptr);
    }

    CScriptedModalRunner::Action Fits(CScriptedModalRunner::Action then)
    {
        // The action is captured by value because the returned function runs after Fits has
        // returned and its parameter is gone.
        return [then](CHelpDialog& d) {
            const QSize screen = QGuiApplication::primaryScreen()->size();
            EXPECT_LE(d.width(), screen.width()) << d.GetTemplateId();
            EXPECT_LE(d.height(), screen.height()) << d.GetTemplateId();
            return then(d);
        };
    }

    CScriptedModalRunner runner;
    CFrelDoc* doc = nullptr;
};

TEST_F(EditorDialogs, PresetsGeneralPreviewAndColourCommandsOpenTheirDialogs)
{
    runner.Queue(CPresetsDlg::IDD, Fits([this](CHelpDialog& d) {
        // The name dialog opens while the presets dialog is still up, so its answer is queued from
        // inside the outer action, before the Add button is clicked.
        runner.Queue(CPresetNameDlg::IDD, Fits([](CHelpDialog& name) {
            name.Control<QLineEdit>(CPresetNameDlg::IDC_NAME)->setText("Mine");
            return CScriptedModalRunner::PressOk(name);
        }));
        d.Control<QPushButton>(CPresetsDlg::IDC_ADD)->click();
        return CScriptedModalRunner::PressOk(d);
    }));
    ASSERT_TRUE(Run(32862));
    ASSERT_EQ(app.m_presets.size(), 1u);
    EXPECT_EQ(app.m_presets[0]->m_strName, "Mine");
    EXPECT_EQ(app.m_presets[0]->m_nFrameRate, doc->GetFrameRate());

    runner.Queue(CGeneralPropertiesDlg::IDD, Fits([](CHelpDialog& d) {
        // Opened for a project that already exists, the dialog hides its preset control.
        EXPECT_TRUE(d.Control<QWidget>(CGeneralPropertiesDlg::IDC_PRESET)->isHidden());
        d.Control<QLineEdit>(CGeneralPropertiesDlg::IDC_RATE)->setText("29.97");
        d.Control<QLineEdit>(CGeneralPropertiesDlg::IDC_WIDTH)->setText("400");
        return CScriptedModalRunner::PressOk(d);
    }));
    ASSERT_TRUE(Run(32772));
    // Rates are stored in thousandths, so 29.97 becomes 29970; the preview rate of 20 below
    // becomes 20000 in the same way.
    EXPECT_EQ(doc->GetFrameRate(), 29970);
    EXPECT_EQ(doc->GetFrameSize().cx, 400);
    EXPECT_TRUE(doc->IsModified());

    runner.Queue(CPreviewOptionsDlg::IDD, Fits([](CHelpDialog& d) {
        d.Control<QLineEdit>(CPreviewOptionsDlg::IDC_RATE)->setText("20");
        return CScriptedModalRunner::PressOk(d);
    }));
    ASSERT_TRUE(Run(32841));
    EXPECT_EQ(windows.GetPreviewSettings().rate, 20000);

    // The colour dialog applies to the application's own colours and the client area.
    runner.Queue(CColorPropertiesDlg::IDD, Fits([](CHelpDialog& d) {
        EXPECT_TRUE(d.Control<QCheckBox>(CColorPropertiesDlg::IDC_ADAPTIVE)->isChecked());
        return CScriptedModalRunner::PressOk(d);
    }));
    ASSERT_TRUE(Run(32910));
    // Accepting the colours also writes them to a file in the data folder.
    EXPECT_TRUE(std::filesystem::exists(GetDataFolder() + "frel.cs"));
    const COLORREF background = app.m_colors.GetInterfaceColor(2);
    EXPECT_EQ(Frame().GetMdiArea()->background().color(),
              QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
    // The first 128 is the dialog that SetUp answered for New. Then come the presets (273) with
    // the name dialog opened from them (303), the general properties again, the preview options
    // (270) and the colours (207).
    const std::vector<UINT> shown = {128, 273, 303, 128, 270, 207};
    EXPECT_EQ(runner.m_shown, shown);
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(EditorDialogs, CancelledDialogsChangeNothing)
{
    const int rate = doc->GetFrameRate();
    const PreviewSettings before = windows.GetPreviewSettings();
    // Nothing is queued for these dialogs, so they end as cancelled. Run still gives true, which
    // means that the command was handled, not that anything changed.
    for (UINT id : {32862u, 32772u, 32841u, 32910u}) ASSERT_TRUE(Run(id)) << id;
    EXPECT_EQ(doc->GetFrameRate(), rate);
    EXPECT_EQ(windows.GetPreviewSettings().rate, before.rate);
    EXPECT_TRUE(app.m_presets.empty());
    // One dialog from SetUp and four from the loop.
    EXPECT_EQ(runner.m_shown.size(), 5u);
}

}
