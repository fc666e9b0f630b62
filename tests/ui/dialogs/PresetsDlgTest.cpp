/*
 * Checks the dialog that manages a list of presets next to the current settings. The dialog works
 * through pointers on the fixture's `current` and `list`, so the tests click its buttons and read
 * the results there. Buttons that open another dialog go through the services' factory and the
 * scripted runner, which needs its answer queued before the click because the click returns only
 * after that dialog is done. Questions before deleting are answered by the prompter.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/framework/ScriptedPrompter.h"
#include "project/services/ProjectServices.h"
#include "support/QtTestEnvironment.h"
#include "support/ScriptedDialogs.h"
#include "ui/dialogs/GeneralPropertiesDlg.h"
#include "ui/dialogs/PresetNameDlg.h"
#include "ui/dialogs/PresetsDlg.h"
#include "ui/services/WidgetDialogFactory.h"

namespace {

using D = CPresetsDlg;

class Presets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copies the services in force and swaps only the dialogs, so the others stay available to
        // the code under test.
        ProjectServices services = GetProjectServices();
        services.dialogs = &factory;
        scope = std::make_unique<CProjectServicesScope>(services);
        current.m_strName = "Current settings";
        // Thousandths of a frame per second: 15000 is 15 fps, and the PAL entry's 25000 is shown
        // as "25.00 fps".
        current.m_nFrameRate = 15000;
        current.m_nBitsPerPixel = 24;
        current.m_rcFrame = CRect(0, 0, 320, 240);
        auto pal = std::make_unique<CPreset>();
        pal->m_strName = "PAL";
        pal->m_strDescription = "Broadcast";
        pal->m_nFrameRate = 25000;
        pal->m_nBitsPerPixel = 24;
        pal->m_rcFrame = CRect(0, 0, 720, 576);
        list.push_back(std::move(pal));
    }
    QString Text(D& d, int id) { return d.Control<QLabel>(id)->text(); }
    bool CanLoad(D& d) { return d.Control<QPushButton>(D::IDC_LOAD)->isEnabled(); }

    // Declared before `scope` and therefore destroyed after it, because the installed services
    // point at this object.
    CWidgetDialogFactory factory;
    std::unique_ptr<CProjectServicesScope> scope;
    CScriptedModalRunner runner;
    CScriptedPrompter prompter;
    CPreset current;
    CPresetsLogic::PresetList list;
};

TEST_F(Presets, SelectingShowsThePresetAndEnablesItsCommands)
{
    D dlg(&current, &list);
    dlg.OnInitDialog();
    auto* presets = dlg.Control<QListWidget>(D::IDC_LIST);
    ASSERT_EQ(presets->count(), 1);
    // The row text is padded with spaces, which is why a later test trims it before comparing.
    EXPECT_EQ(presets->item(0)->text(), "PAL             ");
    EXPECT_FALSE(CanLoad(dlg));
    // With no preset selected the details describe the current settings.
    EXPECT_EQ(Text(dlg, D::IDC_FRAME_SIZE), "320 x 240");
    EXPECT_TRUE(dlg.Control<QPlainTextEdit>(D::IDC_SUMMARY)->toPlainText().startsWith("General Properies:\nSound:  None\n"));

    presets->setCurrentRow(0);
    EXPECT_TRUE(CanLoad(dlg));
    EXPECT_EQ(Text(dlg, D::IDC_DESCRIPTION), "Broadcast");
    EXPECT_EQ(Text(dlg, D::IDC_COMPRESSOR), "Full Frame");
    EXPECT_EQ(Text(dlg, D::IDC_FRAME_SIZE), "720 x 576");
    EXPECT_EQ(Text(dlg, D::IDC_FRAME_RATE), "25.00 fps");
    // This leaves row 0 as the current row in Qt, so the button has to follow the selection and
    // not the current row.
    presets->clearSelection();
    EXPECT_FALSE(CanLoad(dlg));

    // Row 0 is still current, but setting it selects it again.
    presets->setCurrentRow(0);
    dlg.Control<QPushButton>(D::IDC_LOAD)->click();
    EXPECT_EQ(current.m_nFrameRate, 25000);
    dlg.Control<QPushButton>(D::IDC_RESTORE)->click();
    // Load has overwritten `current`, so Restore needs a copy taken before: the rate goes from
    // 25000 back to 15000.
    EXPECT_EQ(current.m_nFrameRate, 15000);
    EXPECT_TRUE(dlg.Control<QPlainTextEdit>(D::IDC_SUMMARY)->toPlainText().contains("Frame size: 320 x 240"));
}

TEST_F(Presets, AddRenameAndDeleteGoThroughTheirDialogs)
{
    D dlg(&current, &list);
    dlg.OnInitDialog();
    runner.Queue(CPresetNameDlg::IDD, [](CHelpDialog& d) {
        d.Control<QLineEdit>(CPresetNameDlg::IDC_NAME)->setText("Web");
        d.Control<QLineEdit>(CPresetNameDlg::IDC_DESCRIPTION)->setText("small");
        return CScriptedModalRunner::PressOk(d);
    });
    dlg.Control<QPushButton>(D::IDC_ADD)->click();
    auto* presets = dlg.Control<QListWidget>(D::IDC_LIST);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->m_strDescription, "small");
    // The name dialog supplies only texts; the settings of the new preset are copied from
    // `current`.
    EXPECT_EQ(list[1]->m_nFrameRate, 15000);
    EXPECT_EQ(presets->count(), 2);
    // The added preset ends up selected, so Rename and Delete below act on it without another
    // click.
    EXPECT_EQ(presets->currentRow(), 1);
    EXPECT_TRUE(CanLoad(dlg));

    QString offered;
    runner.Queue(CPresetNameDlg::IDD, [&offered](CHelpDialog& d) {
        offered = d.Control<QLineEdit>(CPresetNameDlg::IDC_NAME)->text();
        d.Control<QLineEdit>(CPresetNameDlg::IDC_NAME)->setText("Web 2");
        return CScriptedModalRunner::PressOk(d);
    });
    dlg.Control<QPushButton>(D::IDC_RENAME)->click();
    EXPECT_EQ(offered, "Web");
    EXPECT_EQ(presets->item(1)->text().trimmed(), "Web 2");

    // No must leave the list alone; the same click with Yes then removes the entry.
    prompter.Answer(IDNO);
    dlg.Control<QPushButton>(D::IDC_DELETE)->click();
    EXPECT_EQ(list.size(), 2u);
    prompter.Answer(IDYES);
    dlg.Control<QPushButton>(D::IDC_DELETE)->click();
    EXPECT_EQ(prompter.Messages().back().text, "Are you sure you want to delete this preset 'Web 2'?");
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(presets->count(), 1);
    // PAL is still listed, but deleting leaves nothing selected, so Load is off.
    EXPECT_FALSE(CanLoad(dlg));
}

TEST_F(Presets, GeneralPropertiesEditTheCurrentSettingsAndOkOverwritesTheSelectedPreset)
{
    D dlg(&current, &list);
    dlg.OnInitDialog();
    runner.Queue(CGeneralPropertiesDlg::IDD, [](CHelpDialog& d) {
        d.Control<QLineEdit>(CGeneralPropertiesDlg::IDC_RATE)->setText("12.5");
        return CScriptedModalRunner::PressOk(d);
    });
    dlg.Control<QPushButton>(D::IDC_GENERAL)->click();
    // The typed 12.5 is stored in thousandths.
    EXPECT_EQ(current.m_nFrameRate, 12500);
    EXPECT_TRUE(dlg.Control<QPlainTextEdit>(D::IDC_SUMMARY)->toPlainText().contains("Frames per second: 12.50 fps"));

    // Selecting only marks the target for OK. If it loaded PAL into `current`, the edited rate
    // would be lost.
    dlg.Control<QListWidget>(D::IDC_LIST)->setCurrentRow(0);
    dlg.Control<QPushButton>(IDOK)->click();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(list[0]->m_strName, "PAL");
    EXPECT_EQ(list[0]->m_nFrameRate, 12500);
    // OK copies the current settings, 12500 and 320 x 240, over PAL's 25000 and 720 x 576, while
    // the preset keeps its name.
    EXPECT_EQ(list[0]->GetFrameSize(), CSize(320, 240));
}

}
