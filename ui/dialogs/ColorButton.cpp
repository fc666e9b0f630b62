#include "ui/dialogs/ColorButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/framework/ColorChooser.h"

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent) {}

void CColorButton::mousePressEvent(QMouseEvent* event)
{
    // No pressed look: the chooser opens at once.
    if (event->button() == Qt::LeftButton) Choose();
}

void CColorButton::Choose()
{
    COLORREF chosen = m_color;
    if (!ChooseColor(m_color, chosen)) return;
    m_color = chosen;
    update();
    emit clicked(false);
}

void CColorButton::mouseReleaseEvent(QMouseEvent*) {}

// The space bar opens the chooser too; no plain click without a colour.
void CColorButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        Choose();
    else
        QPushButton::keyPressEvent(event);
}

void CColorButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space) QPushButton::keyReleaseEvent(event);
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, QColor(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)));
    // A sunken one-pixel edge: shadow above and left, highlight below and right.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}
