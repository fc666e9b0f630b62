/*
 * Checks what dialogs inherit from CHelpDialog: closing, help requests, font-based units and the
 * modal run. Keys are sent straight to a widget, and replaceable handlers take the place of the
 * help viewer and the modal loop. Both handlers are static and hold references to a test's locals,
 * so each test clears its own before it ends.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include "support/QtTestEnvironment.h"
#include "ui/dialogs/HelpDialog.h"

namespace {

// Counts calls of both handlers. OnOK still runs the base version, which closes the dialog with
// IDOK.
class Probe : public CHelpDialog {
public:
    Probe() : CHelpDialog(207, nullptr)
    {
        SetDialogSize(100, 40);
        AddOkCancelHelp(20, 2, 50, 98);
    }
    void OnOK() override
    {
        ++oks;
        CHelpDialog::OnOK();
    }
    void OnCancel() override { ++cancels; }  // stays open: only OnCancel decides
    int oks = 0, cancels = 0;
};

void Key(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

TEST(HelpDialog, EscapeCancelAndTheCloseBoxRunOnCancelAndNeverCloseByThemselves)
{
    Probe dlg;
    dlg.show();
    Key(&dlg, Qt::Key_Escape);
    dlg.Control<QPushButton>(IDCANCEL)->click();
    dlg.close();
    // One call each from Escape, the Cancel button and the close box.
    EXPECT_EQ(dlg.cancels, 3);
    EXPECT_TRUE(dlg.isVisible());
    // Return presses the default button, OK.
    Key(&dlg, Qt::Key_Return);
    EXPECT_EQ(dlg.oks, 1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), IDOK);
}

TEST(HelpDialog, HelpAndF1OpenTheTemplatesTopicAControlContextItsPopup)
{
    std::vector<std::pair<DWORD, UINT>> requests;
    CHelpDialog::SetHelpHandler([&](DWORD data, UINT command) { requests.emplace_back(data, command); });
    Probe dlg;
    dlg.show();
    dlg.Control<QPushButton>(int(ID_HELP))->click();
    Key(dlg.Control<QPushButton>(IDOK), Qt::Key_F1);  // over a control without a context
    dlg.OnHelpInfo(HelpInfo{0x1234, 1049});
    CHelpDialog::SetHelpHandler(nullptr);
    // A dialog's topic is 0x20000 plus its id, here 207, while a control's own context is passed
    // on unchanged and asks for a popup.
    const std::vector<std::pair<DWORD, UINT>> want = {
        {0x20000 + 207, HELP_CONTEXT}, {0x20000 + 207, HELP_CONTEXT}, {0x1234, HELP_CONTEXTPOPUP}};
    EXPECT_EQ(requests, want);
    EXPECT_EQ(dlg.cancels, 0);
}

TEST(HelpDialog, DialogUnitsFollowTheFont)
{
    QFont small = QApplication::font(), large = small;
    small.setPixelSize(10);
    large.setPixelSize(20);
    const CDialogUnits a(small), b(large);
    // Doubling the pixel size should roughly double the units; the factor 3 / 2 leaves room for
    // the font's own rounding.
    EXPECT_GT(b.X(100), a.X(100) * 3 / 2);
    EXPECT_GT(b.Y(100), a.Y(100) * 3 / 2);
    EXPECT_EQ(a.Y(8), a.BaseY());
    EXPECT_EQ(a.X(4), a.BaseX());
    // Edges are converted, so neighbours never overlap or part.
    EXPECT_EQ(a.Rect(3, 3, 7, 7).right() + 1, a.Rect(10, 3, 5, 5).left());
}

TEST(HelpDialog, DoModalInitialisesThenRunsThroughTheRunner)
{
    struct Init : CHelpDialog {
        Init() : CHelpDialog(303, nullptr) {}
        BOOL OnInitDialog() override
        {
            initialised = true;
            return TRUE;
        }
        bool initialised = false;
    } dlg;
    bool sawInit = false;
    CHelpDialog::SetModalRunner([&](CHelpDialog& d) {
        // Read at the moment the modal loop would start, so true means OnInitDialog has already
        // run.
        sawInit = static_cast<Init&>(d).initialised;
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    CHelpDialog::SetModalRunner(nullptr);
    EXPECT_TRUE(sawInit);
    EXPECT_EQ(dlg.objectName(), "303");
}

}
