/*
 * Checks a window that draws its own caption and border, both floating as a tool window and docked
 * inside another widget. The fixture builds an owner, a dock area in it and one floating window,
 * and feeds synthetic mouse events straight to the widgets. Results are read back through
 * ScreenRect(), so the same expectations hold in both states.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

#include "support/QtTestEnvironment.h"
#include "ui/frames/MiniFrameCaption.h"
#include "ui/frames/MiniFrameWndPos.h"

namespace {

class FloatingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.setGeometry(0, 0, 1024, 768);
        // The owner is the parent of the dock, and the window's parent is one or the other, so Qt
        // deletes both with the owner and no clean-up is needed.
        dock = new QWidget(&owner);
        dock->setGeometry(0, 100, 1024, 600);
        owner.show();
        window = new CMiniFrameWndPos("NAVIGATOR_WND", "Navigator", &owner, dock);
        window->PlaceWindow(300, 200, 250, 100);
        window->show();
    }

    // The screen position is worked out when the event is sent, so once the target has moved, the
    // same local point means another place on the screen. A move names no button of its own; the
    // buttons held go in the last argument.
    void Mouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(local), QPointF(target->mapToGlobal(local)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    // Presses at `from` (in the target), moves by `by` and lets go.
    void Drag(QWidget* target, QPoint from, QPoint by)
    {
        Mouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(target, QEvent::MouseMove, from + by, Qt::LeftButton);
        Mouse(target, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    }

    QWidget owner;
    QWidget* dock = nullptr;
    CMiniFrameWndPos* window = nullptr;
};

TEST_F(FloatingWindow, DrawsItsOwnCaptionWithKeepOnTop)
{
    // A frameless tool window of the main window.
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    // The type has to be cut out with the mask and compared whole: Qt's window types share bits,
    // so testing for Qt::Tool with a plain "and" would also succeed for others.
    EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(window->parentWidget(), &owner);
    CMiniFrameCaption* caption = window->Caption();
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_LT(caption->geometry().top(), window->ClientArea()->geometry().top());

    // The window menu offers "Keep on top", checked while floating; choosing it docks.
    ASSERT_EQ(window->WindowMenu()->actions().size(), 1);
    QAction* keep = window->WindowMenu()->actions()[0];
    EXPECT_EQ(keep->text(), "Keep on top");
    EXPECT_EQ(keep->objectName(), "32931");
    // The menu is never opened here, so the signal that refreshes the check mark is sent by hand.
    emit window->WindowMenu()->aboutToShow();
    EXPECT_TRUE(keep->isChecked());
    const QRect before = window->ScreenRect();
    keep->trigger();
    EXPECT_FALSE(window->IsPopup());
    EXPECT_FALSE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), dock);
    EXPECT_EQ(window->ScreenRect(), before);
    EXPECT_TRUE(window->Caption()->isVisible());
    emit window->WindowMenu()->aboutToShow();
    EXPECT_FALSE(keep->isChecked());
    // The second choice undoes the first, and the window must return to the same place on the
    // screen.
    keep->trigger();
    EXPECT_TRUE(window->IsPopup());
    EXPECT_EQ(window->ScreenRect(), before);

    // The close box hides the window; the main window's command shows it again.
    caption->CloseButton()->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(FloatingWindow, TheCaptionMovesAndTheBorderSizesTheWindow)
{
    for (bool popup : {true, false}) {
        window->SetPopup(popup);
        window->PlaceWindow(300, 200, 250, 100);
        const QRect start = window->ScreenRect();
        CMiniFrameCaption* caption = window->Caption();
        // One jump from (60, 5) to (100, 35) inside the caption. The release comes after the
        // window has followed, and must not shift it a second time.
        Drag(caption, QPoint(60, 5), QPoint(40, 30));
        EXPECT_EQ(window->ScreenRect(), start.translated(40, 30)) << popup;

        // The bottom-right corner of the border, then the left edge past the minimum.
        const QRect moved = window->ScreenRect();
        // The last pixel of the window is at width - 1, height - 1. Dragging it moves the right
        // and bottom edges only.
        Drag(window, QPoint(window->width() - 1, window->height() - 1), QPoint(20, 10));
        EXPECT_EQ(window->ScreenRect(), moved.adjusted(0, 0, 20, 10)) << popup;
        const QRect sized = window->ScreenRect();
        // Far more than the window's width: the left edge must stop at the minimum width while the
        // right edge stays put.
        Drag(window, QPoint(0, 50), QPoint(5000, 0));
        EXPECT_EQ(window->ScreenRect().right(), sized.right()) << popup;
        EXPECT_GT(window->width(), 0) << popup;
        EXPECT_GE(window->width(), window->minimumSizeHint().width()) << popup;
        // A press inside, off the border, sizes nothing.
        const QRect kept = window->ScreenRect();
        Drag(window->ClientArea(), QPoint(10, 10), QPoint(30, 30));
        EXPECT_EQ(window->ScreenRect(), kept) << popup;
    }
}

}
