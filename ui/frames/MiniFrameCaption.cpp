/*
 * Paints the caption strip of a window and turns mouse input on it into window moves. A left press
 * first offers the move to the window system; if that is refused, the press records an offset that
 * the move handler applies until the left button is released. The title is not kept here but read
 * from the window at each paint, so the window has to ask for a repaint when it changes.
 */
#include "ui/frames/MiniFrameCaption.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace {
constexpr int kCaptionHeight = 18;
// Clears the 18 pixel button and the 1 pixel layout margin at each end: 1 + 18 = 19, which leaves
// 3 pixels before the text.
constexpr int kTitleInset = 22;
}

CMiniFrameCaption::CMiniFrameCaption(QWidget* window, QMenu* menu)
    : QWidget(window), m_pWindow(window), m_pMenu(menu), m_pMenuButton(new QToolButton(this)),
      m_pCloseButton(new QToolButton(this))
{
    setObjectName("caption");
    // Tells Qt not to erase the background first, so paintEvent must cover the whole rectangle, as
    // its opening fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 0);
    layout->setSpacing(0);
    m_pMenuButton->setObjectName("menu");
    m_pMenuButton->setArrowType(Qt::DownArrow);
    m_pMenuButton->setAutoRaise(true);
    m_pMenuButton->setFixedSize(kCaptionHeight, kCaptionHeight - 2);
    // Without this a click on the button could take the keyboard focus from the window's contents.
    m_pMenuButton->setFocusPolicy(Qt::NoFocus);
    connect(m_pMenuButton, &QToolButton::clicked, this,
            [this] { m_pMenu->exec(m_pMenuButton->mapToGlobal(QPoint(0, m_pMenuButton->height()))); });
    m_pCloseButton->setObjectName("close");
    m_pCloseButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_pCloseButton->setAutoRaise(true);
    m_pCloseButton->setFixedSize(kCaptionHeight, kCaptionHeight - 2);
    m_pCloseButton->setFocusPolicy(Qt::NoFocus);
    // Closing hides: the main window's commands show the window again.
    connect(m_pCloseButton, &QToolButton::clicked, window, &QWidget::hide);
    layout->addWidget(m_pMenuButton);
    layout->addStretch(1);
    layout->addWidget(m_pCloseButton);
}

QSize CMiniFrameCaption::sizeHint() const { return QSize(3 * kCaptionHeight, kCaptionHeight); }

void CMiniFrameCaption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Active, QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    painter.setFont(font);
    const QRect text = rect().adjusted(kTitleInset, 0, -kTitleInset, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_pWindow->windowTitle(), Qt::ElideRight, text.width()));
}

void CMiniFrameCaption::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pWindow->raise();
    // Floating: the window system moves the window where it can.
    if (m_pWindow->isWindow() && m_pWindow->windowHandle() && m_pWindow->windowHandle()->startSystemMove()) return;
    m_bDragging = true;
    // Keeps the grabbed point under the pointer. A press at (130, 210) on a window at (100, 200)
    // stores (30, 10); moving the pointer to (150, 215) then puts the window at (120, 205).
    m_pressOffset = event->globalPosition().toPoint() - m_pWindow->mapToGlobal(QPoint(0, 0));
}

void CMiniFrameCaption::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragging) return;
    const QPoint topLeft = event->globalPosition().toPoint() - m_pressOffset;
    // move() takes parent coordinates for a docked window and screen coordinates for a floating
    // one, so only the docked case is mapped.
    QWidget* parent = m_pWindow->isWindow() ? nullptr : m_pWindow->parentWidget();
    m_pWindow->move(parent ? parent->mapFromGlobal(topLeft) : topLeft);
}

void CMiniFrameCaption::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) m_bDragging = false;
}

void CMiniFrameCaption::contextMenuEvent(QContextMenuEvent* event) { m_pMenu->exec(event->globalPos()); }
