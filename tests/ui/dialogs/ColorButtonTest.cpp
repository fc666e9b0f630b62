/*
 * Checks a colour swatch button against a chooser that replays prepared answers, so no real colour
 * dialog opens. Mouse and key events go through QApplication::sendEvent, which delivers them at
 * once, so results can be read straight after each one. The test compares the stored colour, the
 * number of clicked signals and the colours offered to the chooser, then grabs the widget to see
 * what it paints.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <deque>
#include <gtest/gtest.h>

#include "platform/framework/ColorChooser.h"
#include "support/QtTestEnvironment.h"
#include "ui/dialogs/ColorButton.h"

namespace {

struct ScriptedChooser : IColorChooser {
    // Unregistered again by the destructor, so that no pointer to a dead chooser stays behind.
    ScriptedChooser() { SetColorChooser(this); }
    ~ScriptedChooser() override { SetColorChooser(nullptr); }
    bool Choose(COLORREF initial, COLORREF& color) override
    {
        offered.push_back(initial);
        // An empty queue plays the cancel: false, with `color` left untouched.
        if (answers.empty()) return false;
        color = answers.front();
        answers.pop_front();
        return true;
    }
    std::deque<COLORREF> answers;
    std::vector<COLORREF> offered;
};

void Press(QWidget* w)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

TEST(ColorButton, AChosenColourIsStoredAndReportedOnceACancelChangesNothing)
{
    ScriptedChooser chooser;
    chooser.answers = {RGB(1, 2, 3)};
    CColorButton swatch;
    swatch.m_color = RGB(200, 100, 50);
    swatch.resize(30, 20);
    swatch.show();
    int clicks = 0;
    QObject::connect(&swatch, &QPushButton::clicked, [&] { ++clicks; });
    Press(&swatch);
    EXPECT_EQ(swatch.m_color, RGB(1, 2, 3));
    EXPECT_EQ(clicks, 1);
    Press(&swatch);  // cancelled
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&swatch, &space);
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&swatch, &spaceUp);
    EXPECT_EQ(swatch.m_color, RGB(1, 2, 3));
    EXPECT_EQ(clicks, 1);
    // The first opening offers the starting colour; the two cancelled ones, by mouse and by space
    // bar, offer the colour chosen before.
    EXPECT_EQ(chooser.offered, (std::vector<COLORREF>{RGB(200, 100, 50), RGB(1, 2, 3), RGB(1, 2, 3)}));

    const QImage shot = swatch.grab().toImage();
    EXPECT_EQ(shot.pixelColor(15, 10), QColor(1, 2, 3));
}

}
