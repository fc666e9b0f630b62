/*
 * Checks the window shown while a file is read: its layout, its Cancel handling and its use
 * through CFileProgress. The first tests call the dialog directly; the last installs it as the
 * window factory, so CFileProgress creates it and Step passes the position in and brings the
 * cancel back. The dialog merely records a cancel, and the window stays until the reader calls
 * End. The factory setting outlives the test body, so it has to be reset.
 */
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include "support/QtTestEnvironment.h"
#include "ui/dialogs/DialogUnits.h"
#include "ui/dialogs/FileProgressDlg.h"

namespace {


// Controls carry their id as object name in decimal. An unknown id or a wrong type gives null, so
// callers assert before use.
template <class T>
T* Control(QWidget* dialog, int id)
{
    return dialog->findChild<T*>(QString::number(id));
}

void PressEscape(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

TEST(FileProgressDlg, ShowsTheNameBarAndCancel)
{
    CFileProgressDlg dlg;
    dlg.Create("holiday.png", TRUE);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.isModal());
    EXPECT_TRUE(dlg.windowTitle().isEmpty());
    // 270 x 58 dialog units of the dialog's own font.
    const CDialogUnits units(dlg.font());
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height; half a pixel allows for rounding.
    EXPECT_NEAR(dlg.width(), 270 * units.BaseX() / 4.0, 0.5);
    EXPECT_NEAR(dlg.height(), 58 * units.BaseY() / 8.0, 0.5);
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_NEAR(dlg.geometry().center().x(), middle.x(), 2);
    EXPECT_NEAR(dlg.geometry().center().y(), middle.y(), 2);

    auto* name = Control<QLabel>(&dlg, 1101);
    auto* bar = Control<QProgressBar>(&dlg, 1099);
    auto* cancel = Control<QPushButton>(&dlg, 2);
    ASSERT_TRUE(name && bar && cancel);
    EXPECT_EQ(name->text(), "holiday.png");
    EXPECT_TRUE(name->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(cancel->text(), "&Cancel");
    EXPECT_TRUE(cancel->isEnabled());

    dlg.SetRange(0, 40);
    dlg.SetPos(10);
    EXPECT_EQ(bar->maximum(), 40);
    EXPECT_EQ(bar->value(), 10);
}

TEST(FileProgressDlg, CancelAndEscapeStopOnlyWhenAllowed)
{
    // Four passes: allowed or not, each by button and by Escape. A new dialog per pass keeps one
    // cancel from leaking into the next.
    for (bool allowed : {true, false}) {
        for (bool escape : {false, true}) {
            CFileProgressDlg dlg;
            dlg.Create("a.bmp", allowed ? TRUE : FALSE);
            auto* cancel = Control<QPushButton>(&dlg, 2);
            ASSERT_TRUE(cancel);
            EXPECT_EQ(cancel->isEnabled(), allowed);
            if (escape)
                PressEscape(&dlg);
            else
                cancel->click();
            // A disabled button ignores click(), but Escape doesn't go through the button, so the
            // dialog itself has to respect the permission.
            EXPECT_EQ(dlg.Cancelled(), allowed) << allowed << escape;
            // The window stays open either way until the read ends.
            EXPECT_TRUE(dlg.isVisible());
        }
    }
}

TEST(FileProgressDlg, InitialisationClearsAnEarlierCancel)
{
    CFileProgressDlg dlg;
    dlg.m_strFileName = "b.png";
    dlg.m_bCancelAllowed = TRUE;
    // Stands for a dialog already cancelled once; without the reset, the next read would stop at
    // its start.
    dlg.m_bCancelled = true;
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.Cancelled());
    EXPECT_FALSE(dlg.isVisible());
}

TEST(FileProgressDlg, DrivesAFileProgressUntilCancelled)
{
    InstallFileProgressDlg();
    {
        CFileProgress progress("/some/folder/picture.jpg", TRUE);
        progress.Begin();
        ASSERT_TRUE(progress.HasWindow());
        QWidget* window = nullptr;
        // The test has no pointer to the window that CFileProgress made, so it looks for the
        // object name, which is the dialog id.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "158") window = w;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Control<QLabel>(window, 1101)->text(), "picture.jpg");

        EXPECT_EQ(progress.Step(2, 8), TRUE);
        EXPECT_EQ(Control<QProgressBar>(window, 1099)->value(), 2);
        Control<QPushButton>(window, 2)->click();
        // The click reaches the reader only through the next Step, whose FALSE means stop.
        EXPECT_EQ(progress.Step(3, 8), FALSE);
        progress.End();
        EXPECT_FALSE(progress.HasWindow());
    }
    SetFileProgressWindowFactory(nullptr);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

}
