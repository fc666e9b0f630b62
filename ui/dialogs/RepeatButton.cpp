/*
 * Starts a timer on a left press and emits extra clicks from it until release, measuring the hold
 * with the project services' clock.
 */
#include "ui/dialogs/RepeatButton.h"

#include <QMouseEvent>
#include <QTimer>

#include "project/services/ProjectServices.h"

namespace {
DWORD Now() { return GetProjectServices().clock->GetTickCount(); }
}

CRepeatButton::CRepeatButton(const QString& text, QWidget* parent) : QPushButton(text, parent), m_pTimer(new QTimer(this))
{
    connect(m_pTimer, &QTimer::timeout, this, &CRepeatButton::OnTimer);
}

bool CRepeatButton::IsRepeating() const { return m_pTimer->isActive(); }

void CRepeatButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pTimer->start(m_nRepeat);
        m_nPressTime = Now();
    }
    QPushButton::mousePressEvent(event);
}

// With ticks at exactly 100 ms, the one at 500 fails the test and 600 gives the first click. A
// press at 0xFFFFFF00 seen at 0x200 yields 0x300, or 768 ms.
void CRepeatButton::OnTimer()
{
    // Strictly after the delay; the difference keeps the tick count's wrap harmless.
    if (int64_t(DWORD(Now() - m_nPressTime)) > m_nDelay) emit clicked(false);
}

void CRepeatButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Stopped before the base class emits its own click.
    if (event->button() == Qt::LeftButton) m_pTimer->stop();
    QPushButton::mouseReleaseEvent(event);
}
