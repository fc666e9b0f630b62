#include "ui/frames/MiniFrameWndPos.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include "platform/win/Profile.h"
#include "res/menus/Menus.h"
#include "ui/frames/WindowPlacement.h"

namespace {
constexpr int kMiniFramePopup = 7;

QSize ScreenSize()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}
}

CMiniFrameWndPos::CMiniFrameWndPos(const CString& section, const QString& title, QWidget* owner, QWidget* dockArea)
    : QWidget(owner, Qt::Tool), m_strSection(section), m_pOwner(owner), m_pDockArea(dockArea)
{
    setObjectName(QString::fromStdString(section));
    setWindowTitle(title);
    CString text = GetCommandText(kContextMenus, kMiniFramePopup, kCmdKeepOnTop);
    m_pKeepOnTop = new QAction(QString::fromStdString(text.substr(0, text.find('\t'))), this);
    m_pKeepOnTop->setObjectName(QString::number(kCmdKeepOnTop));
    m_pKeepOnTop->setCheckable(true);
    m_pKeepOnTop->setChecked(true);
    connect(m_pKeepOnTop, &QAction::triggered, this, [this] { SetPopup(!m_bPopup); });
}

void CMiniFrameWndPos::RestorePlacement(CProfile& profile)
{
    PlaceWindow(profile.GetProfileInt(m_strSection, "X", -1), profile.GetProfileInt(m_strSection, "Y", -1),
                profile.GetProfileInt(m_strSection, "WIDTH", -1), profile.GetProfileInt(m_strSection, "HEIGHT", -1));
}

void CMiniFrameWndPos::PlaceWindow(int x, int y, int width, int height)
{
    const QSize screen = ScreenSize();
    const std::optional<CRect> placed = PlaceWindowRect(x, y, width, height, screen.width(), screen.height());
    const CRect r = placed ? *placed : CentredHalfScreen(screen.width(), screen.height());
    QPoint topLeft(r.left, r.top);
    if (!m_bPopup && parentWidget()) topLeft = parentWidget()->mapFromGlobal(topLeft);
    setGeometry(QRect(topLeft, QSize(r.Width(), r.Height())));
}

QRect CMiniFrameWndPos::ScreenRect() const
{
    if (m_bPopup || !parentWidget()) return geometry();
    return QRect(parentWidget()->mapToGlobal(geometry().topLeft()), size());
}

void CMiniFrameWndPos::SavePosition(CProfile& profile) const
{
    const QRect r = ScreenRect();
    profile.WriteProfileInt(m_strSection, "X", r.left());
    profile.WriteProfileInt(m_strSection, "Y", r.top());
    profile.WriteProfileInt(m_strSection, "WIDTH", r.width());
    profile.WriteProfileInt(m_strSection, "HEIGHT", r.height());
    profile.WriteProfileInt(m_strSection, "VISIBLE", isVisible() ? 1 : 0);
    profile.WriteProfileInt(m_strSection, "POPUP", m_bPopup ? 1 : 0);
}

void CMiniFrameWndPos::SetPopup(bool popup)
{
    if (popup == m_bPopup) return;
    const QRect screenRect = ScreenRect();
    const bool visible = isVisible();
    m_bPopup = popup;
    if (popup) {
        setParent(m_pOwner, Qt::Tool);
        move(screenRect.topLeft());
    } else {
        // Docked: a plain child of the MDI area, never one of its subwindows.
        setParent(m_pDockArea, Qt::Widget);
        move(m_pDockArea->mapFromGlobal(screenRect.topLeft()));
        raise();
    }
    resize(screenRect.size());
    m_pKeepOnTop->setChecked(popup);
    setVisible(visible);
}

void CMiniFrameWndPos::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    m_pKeepOnTop->setChecked(m_bPopup);
    menu.addAction(m_pKeepOnTop);
    menu.exec(event->globalPos());
}
