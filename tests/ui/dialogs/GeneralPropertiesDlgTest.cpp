/*
 * Checks the dialog that edits sound, frame size, rate and data type, with or without a choice of
 * presets. It starts from a GeneralPropertiesRequest and writes the results back into the same
 * object when OK finds the values valid. The tests type into the controls, press OK and then read
 * both the dialog's result and the request. A refused OK shows a message and must leave the
 * request as it was.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/framework/ScriptedPrompter.h"
#include "project/Preset.h"
#include "support/QtTestEnvironment.h"
#include "ui/dialogs/GeneralPropertiesDlg.h"
#include "ui/dialogs/SpinButton.h"

namespace {

using D = CGeneralPropertiesDlg;

GeneralPropertiesRequest Request()
{
    GeneralPropertiesRequest r;
    r.soundOn = TRUE;
    r.soundStrips = 2;
    r.overlayStrips = 1;
    r.frameWidth = 320;
    r.frameHeight = 240;
    // Rates are kept in thousandths, so 29970 means 29.97 frames per second. The product is
    // spelled out because it need not equal the literal 29.97 to the last bit, and a test below
    // compares it exactly.
    r.framesPerSecond = 29970 * 0.001;
    r.bitsIndex = 0;
    return r;
}

CPreset Ntsc()
{
    CPreset p;
    p.m_strName = "NTSC";
    p.m_strDescription = "DV, 29.97";
    p.m_nFrameRate = 29970;
    p.m_rcFrame = CRect(0, 0, 720, 480);
    // 16 bits has to select entry 1 of the data type box, and fields mode 2 the text "Lower field
    // first".
    p.m_nBitsPerPixel = 16;
    p.m_nFieldsMode = 2;
    p.m_nSoundStrips = 4;
    p.m_bSoundOn = 1;
    return p;
}

TEST(GeneralPropertiesDlg, APresetFillsTheFieldsAndAnyEditClearsTheChoice)
{
    GeneralPropertiesRequest r = Request();
    r.withPresets = TRUE;
    const CPreset ntsc = Ntsc();
    // The list holds a plain pointer, so `ntsc` has to outlive the dialog.
    D dlg(r, {&ntsc});
    dlg.OnInitDialog();
    auto* presets = dlg.Control<QComboBox>(D::IDC_PRESET);
    // "None" takes entry 0, so the first preset in the list is entry 1; presetIndex counts the
    // same way, with 0 for no preset.
    ASSERT_EQ(presets->count(), 2);
    EXPECT_EQ(presets->currentText(), "None");
    EXPECT_FALSE(presets->isHidden());

    presets->setCurrentIndex(1);
    emit presets->activated(1);
    EXPECT_EQ(dlg.Control<QLineEdit>(D::IDC_RATE)->text(), "29.97");
    EXPECT_EQ(dlg.Control<QLineEdit>(D::IDC_WIDTH)->text(), "720");
    EXPECT_EQ(dlg.Control<QComboBox>(D::IDC_DATA_TYPE)->currentIndex(), 1);
    EXPECT_EQ(dlg.Control<QComboBox>(D::IDC_FIELDS)->currentText(), "Lower field first");
    EXPECT_EQ(dlg.Control<QPlainTextEdit>(D::IDC_DESCRIPTION)->toPlainText(), "DV, 29.97");
    // Filling the fields changes their texts too. That must not be taken for an edit, or the
    // choice would drop back to "None" at once.
    EXPECT_EQ(presets->currentIndex(), 1);

    // The settings no longer match the preset after this, so its name and description have to go.
    dlg.Control<QLineEdit>(D::IDC_WIDTH)->setText("721");
    EXPECT_EQ(presets->currentIndex(), 0);
    EXPECT_TRUE(dlg.Control<QPlainTextEdit>(D::IDC_DESCRIPTION)->toPlainText().isEmpty());

    presets->setCurrentIndex(1);
    emit presets->activated(1);
    dlg.Control<QPushButton>(IDOK)->click();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(r.presetIndex, 1);
    EXPECT_EQ(r.frameWidth, 720);
    EXPECT_DOUBLE_EQ(r.framesPerSecond, 29.97);
    EXPECT_EQ(r.soundStrips, 4);
}

TEST(GeneralPropertiesDlg, WithoutPresetsTheChoiceIsHiddenAndTheDialogEndsBelowTheDataType)
{
    GeneralPropertiesRequest r = Request();
    D dlg(r, {});
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.Control<QComboBox>(D::IDC_PRESET)->isHidden());
    EXPECT_TRUE(dlg.Control<QPlainTextEdit>(D::IDC_DESCRIPTION)->isHidden());
    // QRect::bottom() is the last row inside the box, so this height leaves 10 free rows below it.
    EXPECT_EQ(dlg.height(), dlg.Control<QComboBox>(D::IDC_DATA_TYPE)->geometry().bottom() + 11);

    dlg.Control<QCheckBox>(D::IDC_USE_SOUND)->click();
    EXPECT_FALSE(dlg.Control<QLineEdit>(D::IDC_SOUND_STRIPS)->isEnabled());
    EXPECT_FALSE(dlg.Control<CSpinButton>(D::IDC_SOUND_SPIN)->isEnabled());
    dlg.Control<QComboBox>(D::IDC_DATA_TYPE)->setCurrentIndex(1);
    dlg.Control<QPushButton>(IDOK)->click();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(r.soundOn, FALSE);
    EXPECT_EQ(r.bitsIndex, 1);
    EXPECT_EQ(r.presetIndex, 0);
    // The rate comes back exactly as it was given.
    EXPECT_EQ(r.framesPerSecond, 29970 * 0.001);
}

TEST(GeneralPropertiesDlg, ValuesOutOfRangeKeepTheDialogOpenAndTheRequestUnchanged)
{
    CScriptedPrompter prompter;
    struct Case {
        int control;
        const char* text;
    };
    // Each pass puts one field out of range, with the rate tried on both sides of its 5 to 1000
    // limits.
    for (Case c : {Case{D::IDC_SOUND_STRIPS, "101"}, Case{D::IDC_HEIGHT, "0"}, Case{D::IDC_WIDTH, "10001"},
                   Case{D::IDC_RATE, "4.9"}, Case{D::IDC_RATE, "1000.5"}}) {
        GeneralPropertiesRequest r = Request();
        D dlg(r, {});
        dlg.OnInitDialog();
        dlg.Control<QLineEdit>(c.control)->setText(c.text);
        dlg.Control<QPushButton>(IDOK)->click();
        EXPECT_NE(dlg.result(), IDOK) << c.text;
        // The other fields are valid, yet none may be stored: the check has to finish before the
        // first write.
        EXPECT_EQ(r.frameHeight, 240) << c.text;
        EXPECT_EQ(r.soundStrips, 2) << c.text;
    }
    EXPECT_EQ(prompter.Messages().size(), 5u);
    EXPECT_EQ(prompter.Messages().back().text, "Please enter a number between 5 and 1000.");
}

}
