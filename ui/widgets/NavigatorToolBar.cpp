/*
 * Reserves two places while the toolbar is built and later puts the time label into one of them.
 * CreatePlace must therefore have run before AddTimeDisplay, and AddTimeDisplay before SetTimeText
 * has any effect.
 */
#include "ui/widgets/NavigatorToolBar.h"

#include <QLabel>

#include "res/toolbars/ToolBars.h"

namespace {
constexpr int kTimeWidth = 150;
constexpr int kGapWidth = 10;
// The display lies over its place with the bottom at 18, 2 pixels in at top and bottom.
constexpr int kTimeBottom = 18;
constexpr int kTimeInset = 2;
// A place before it is set up: a button's size.
constexpr QSize kPlaceSize(23, 22);
}

CNavigatorToolBar::CNavigatorToolBar(QWidget* parent) : CToolBar(parent), m_font("Small Fonts")
{
    setObjectName("186");
    setIconSize(QSize(16, 15));
    m_font.setPointSizeF(7.2);
}

// Remembers which place was made for which id; other ids get no widget.
QWidget* CNavigatorToolBar::CreatePlace(UINT id)
{
    if (id != kCmdTimeDisplayPlace && id != kCmdTimeDisplayGap) return nullptr;
    auto* place = new QWidget(this);
    place->setMinimumSize(kPlaceSize);
    (id == kCmdTimeDisplayPlace ? m_pTimePlace : m_pGap) = place;
    return place;
}

void CNavigatorToolBar::AddTimeDisplay()
{
    if (m_pGap) m_pGap->setFixedWidth(kGapWidth);
    // The label is created once; a repeated call only sets the gap's width again.
    if (!m_pTimePlace || m_pTime) return;
    m_pTimePlace->setFixedWidth(kTimeWidth);
    m_pTime = new QLabel("00:00:00:00", m_pTimePlace);
    m_pTime->setObjectName(QString::number(kCmdTimeDisplay));
    m_pTime->setFrameShape(QFrame::Box);
    m_pTime->setAlignment(Qt::AlignCenter);
    m_pTime->setFont(m_font);
    // The label is 18 - 2 * 2 = 14 pixels high and starts 2 pixels down.
    m_pTime->setGeometry(0, kTimeInset, kTimeWidth, kTimeBottom - 2 * kTimeInset);
    m_pTime->show();
}

void CNavigatorToolBar::SetTimeText(const QString& text)
{
    // Text that arrives before the label exists is dropped, not kept for later.
    if (m_pTime) m_pTime->setText(text);
}
