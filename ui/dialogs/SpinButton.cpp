/*
 * Puts two auto-repeating arrow buttons, up above down, beside a line edit they do not own. The
 * number lives only in the edit's text: a click reads it, moves it by one and writes it back.
 */
#include "ui/dialogs/SpinButton.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

CSpinButton::CSpinButton(QLineEdit* buddy, int low, int high, QWidget* parent)
    : QWidget(parent), m_pBuddy(buddy), m_nLow(low), m_nHigh(high)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int direction : {1, -1}) {
        auto* arrow = new QToolButton(this);
        arrow->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(arrow);
        connect(arrow, &QToolButton::clicked, this, [this, direction] { Step(direction); });
    }
}

// The edit is left alone; a number outside the new range stays until the next step.
void CSpinButton::SetRange(int low, int high)
{
    m_nLow = low;
    m_nHigh = high;
}

void CSpinButton::Step(int direction)
{
    bool ok = false;
    const int now = m_pBuddy->text().toInt(&ok);
    // With a range of 1 to 10, 10 stepped up stays 10, 50 stepped down becomes 10, and text that
    // is no number becomes 1.
    const int next = ok ? std::clamp(now + direction, m_nLow, m_nHigh) : m_nLow;
    m_pBuddy->setText(QString::number(next));
}
