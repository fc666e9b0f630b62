/*
 * Drives the preview options dialog through its own controls and checks what it writes back to the
 * settings record. A test builds a record, constructs the dialog on its address with a 720 x 576
 * project frame, calls OnInitDialog to fill the controls, and then edits and clicks as a user
 * would. The OK button copies the controls into the record, so checks on stored values come after
 * that click.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/framework/ScriptedPrompter.h"
#include "support/QtTestEnvironment.h"
#include "ui/dialogs/PreviewOptionsDlg.h"
#include "ui/dialogs/SpinButton.h"

namespace {

using D = CPreviewOptionsDlg;

// The record's rate is a thousand times the number shown in the edit. A size of 100 x 100 matches
// no result expected below, so a leftover value can't pass for a computed one.
PreviewSettings Stored()
{
    PreviewSettings s = PreviewSettings::PresetDefaults();
    s.rate = 29970;
    s.sizeIndex = 0;
    s.width = 100;
    s.height = 100;
    s.createFile = 0;
    return s;
}

TEST(PreviewOptionsDlg, ControlsFollowTheModeAndTheFileCheck)
{
    PreviewSettings s = Stored();
    D dlg(&s, CSize(720, 576));
    dlg.OnInitDialog();
    // The edit shows whole frames: 29970 / 1000 gives 29, and the remainder is dropped.
    EXPECT_EQ(dlg.Control<QLineEdit>(D::IDC_RATE)->text(), "29");
    EXPECT_TRUE(dlg.Control<QRadioButton>(D::IDC_STANDARD)->isChecked());
    EXPECT_FALSE(dlg.Control<QLineEdit>(D::IDC_WIDTH)->isEnabled());
    EXPECT_FALSE(dlg.Control<QPushButton>(D::IDC_COMPRESSOR)->isEnabled());
    EXPECT_FALSE(dlg.Control<QPushButton>(D::IDC_SOUND)->isEnabled());
    dlg.Control<QRadioButton>(D::IDC_USER)->click();
    dlg.Control<QCheckBox>(D::IDC_CREATE_FILE)->click();
    EXPECT_TRUE(dlg.Control<QLineEdit>(D::IDC_HEIGHT)->isEnabled());
    EXPECT_TRUE(dlg.Control<QPushButton>(D::IDC_SOUND)->isEnabled());

    // The spin steps the edit within 1..30.
    auto* spin = dlg.Control<CSpinButton>(D::IDC_RATE_SPIN);
    // The first step goes from 29 to 30, and the second is held at the upper limit.
    spin->Step(1);
    spin->Step(1);
    EXPECT_EQ(dlg.Control<QLineEdit>(D::IDC_RATE)->text(), "30");
}

TEST(PreviewOptionsDlg, OkStoresWhatTheControlsSay)
{
    struct Case {
        const char* name;
        const char* rate;
        bool user;
        int sizeIndex;
        const char *width, *height;
        LONG wantRate, wantWidth, wantHeight;
    };
    const Case cases[] = {
        // Standard 320x240 wins over the typed size; an untouched rate stays as stored.
        {"standard", "29", false, 1, "5", "7", 29970, 320, 240},
        {"edited rate", "12", false, 0, "5", "7", 12000, 160, 120},
        {"user size", "29", true, 1, "640", "360", 29970, 640, 360},
    };
    for (const Case& c : cases) {
        PreviewSettings s = Stored();
        D dlg(&s, CSize(720, 576));
        dlg.OnInitDialog();
        // Typing "29" leaves the text as it was shown, so 29970 must survive instead of becoming
        // 29000; "12" is a real change and gives 12000.
        dlg.Control<QLineEdit>(D::IDC_RATE)->setText(c.rate);
        dlg.Control<QRadioButton>(c.user ? D::IDC_USER : D::IDC_STANDARD)->click();
        dlg.Control<QComboBox>(D::IDC_SIZES)->setCurrentIndex(c.sizeIndex);
        dlg.Control<QLineEdit>(D::IDC_WIDTH)->setText(c.width);
        dlg.Control<QLineEdit>(D::IDC_HEIGHT)->setText(c.height);
        dlg.Control<QCheckBox>(D::IDC_CREATE_FILE)->click();
        dlg.Control<QPushButton>(IDOK)->click();
        EXPECT_EQ(dlg.result(), IDOK) << c.name;
        EXPECT_EQ(s.rate, c.wantRate) << c.name;
        EXPECT_EQ(s.width, c.wantWidth) << c.name;
        EXPECT_EQ(s.height, c.wantHeight) << c.name;
        EXPECT_EQ(s.sizeMode, c.user ? 1 : 0) << c.name;
        EXPECT_EQ(s.createFile, 1) << c.name;
    }
}

TEST(PreviewOptionsDlg, AValueOutOfRangeIsReportedAndNothingChanges)
{
    // Declared outside the loop, so the messages of all three refusals add up in one list.
    CScriptedPrompter prompter;
    // 0 and 10001 lie just outside the range 1..10000, and the last value isn't a number at all.
    for (const char* rate : {"0", "10001", "fast"}) {
        PreviewSettings s = Stored();
        D dlg(&s, CSize(720, 576));
        dlg.OnInitDialog();
        dlg.Control<QLineEdit>(D::IDC_RATE)->setText(rate);
        dlg.Control<QPushButton>(IDOK)->click();
        EXPECT_NE(dlg.result(), IDOK) << rate;
        EXPECT_EQ(s.rate, 29970) << rate;
    }
    ASSERT_EQ(prompter.Messages().size(), 3u);
    EXPECT_EQ(prompter.Messages()[0].text, "Please enter an integer between 1 and 10000.");
}

TEST(PreviewOptionsDlg, AStoredSizeBeyondTheListFollowsTheProjectFrame)
{
    PreviewSettings s = Stored();
    s.sizeIndex = 3;  // half the project frame
    D dlg(&s, CSize(720, 576));
    dlg.OnInitDialog();
    // Index 3 has no entry in the list, so nothing is selected.
    EXPECT_EQ(dlg.Control<QComboBox>(D::IDC_SIZES)->currentIndex(), -1);
    // OK with no selection keeps the stored index and takes half the frame: 720 / 2 = 360 by 576 /
    // 2 = 288.
    dlg.Control<QPushButton>(IDOK)->click();
    EXPECT_EQ(s.sizeIndex, 3);
    EXPECT_EQ(s.width, 360);
    EXPECT_EQ(s.height, 288);
}

}
