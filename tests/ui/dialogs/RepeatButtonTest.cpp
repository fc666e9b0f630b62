/*
 * Checks how a button repeats its click while held down, on a scripted clock. The helper presses
 * the button, moves the clock on in steps of 100 ms, calls the timer handler itself and releases,
 * so the count depends on the held time and not on real delays.
 */
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "project/services/ProjectServices.h"
#include "support/QtTestEnvironment.h"
#include "ui/dialogs/RepeatButton.h"

namespace {

void Mouse(QWidget* w, QEvent::Type type)
{
    // A release event lists the buttons still down after it, hence none; a press includes its own
    // button.
    const QPointF at(2, 2);
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Holds the button for `heldMs` on a scripted clock, ticking the timer every 100 ms.
int ClicksWhenHeld(DWORD heldMs)
{
    CScriptedClock clock;
    clock.m_nTicks = 5000;
    ProjectServices services = GetProjectServices();
    services.clock = &clock;
    CProjectServicesScope scope(services);

    CRepeatButton button("&More");
    button.resize(40, 20);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    Mouse(&button, QEvent::MouseButtonPress);
    EXPECT_TRUE(button.IsRepeating());
    for (DWORD t = 100; t <= heldMs; t += 100) {
        clock.m_nTicks = 5000 + t;
        button.OnTimer();
    }
    Mouse(&button, QEvent::MouseButtonRelease);
    EXPECT_FALSE(button.IsRepeating());
    return clicks;
}

TEST(RepeatButton, RepeatsFromTheFirstTickPastHalfASecondThenClicksOnRelease)
{
    // Exactly 500 ms doesn't repeat yet: 500 gives the release click alone, 600 adds one repeat.
    struct Case {
        DWORD held;
        int clicks;
    };
    // 1 s: ticks at 600..1000 ms repeat, then the release click.
    for (Case c : {Case{0, 1}, Case{300, 1}, Case{500, 1}, Case{600, 2}, Case{1000, 6}})
        EXPECT_EQ(ClicksWhenHeld(c.held), c.clicks) << c.held;
}

}
