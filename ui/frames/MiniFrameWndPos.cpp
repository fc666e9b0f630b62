/*
 * Builds a frameless window with its own caption and sizing border, and switches it between two
 * parents: its owner, over which it floats as a tool window, and the dock area, where it is a
 * plain child. geometry() is in screen coordinates in the first case and in the parent's in the
 * second, so placing, saving and switching all go through screen coordinates. A sizing drag is
 * offered to the window system first; if refused, the mouse handlers size the window themselves
 * from the geometry at the press.
 */
#include "ui/frames/MiniFrameWndPos.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/win/Profile.h"
#include "project/WindowPlacement.h"
#include "res/menus/Menus.h"
#include "ui/frames/MiniFrameCaption.h"

namespace {
constexpr int kMiniFramePopup = 7;
// Also the layout margin, which keeps the child widgets off the border so that mouse events there
// reach this window.
constexpr int kBorder = 3;
constexpr Qt::WindowFlags kFloating = Qt::Tool | Qt::FramelessWindowHint;

// Returns two edges at a corner and none inside. With a width of 200, x from 0 to 2 is the left
// edge and from 197 to 199 the right.
Qt::Edges EdgesAt(const QRect& r, QPoint p)
{
    Qt::Edges edges;
    if (p.x() < kBorder) edges |= Qt::LeftEdge;
    if (p.x() >= r.width() - kBorder) edges |= Qt::RightEdge;
    if (p.y() < kBorder) edges |= Qt::TopEdge;
    if (p.y() >= r.height() - kBorder) edges |= Qt::BottomEdge;
    return edges;
}

Qt::CursorShape CursorFor(Qt::Edges e)
{
    // The corners go first, because the single-edge tests below would match them too.
    if (e == (Qt::LeftEdge | Qt::TopEdge) || e == (Qt::RightEdge | Qt::BottomEdge)) return Qt::SizeFDiagCursor;
    if (e == (Qt::RightEdge | Qt::TopEdge) || e == (Qt::LeftEdge | Qt::BottomEdge)) return Qt::SizeBDiagCursor;
    if (e & (Qt::LeftEdge | Qt::RightEdge)) return Qt::SizeHorCursor;
    if (e & (Qt::TopEdge | Qt::BottomEdge)) return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

QSize ScreenSize()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}
}

CMiniFrameWndPos::CMiniFrameWndPos(const CString& section, const QString& title, QWidget* owner, QWidget* dockArea)
    : QWidget(owner, kFloating), m_strSection(section), m_pOwner(owner), m_pDockArea(dockArea)
{
    setObjectName(QString::fromStdString(section));
    setWindowTitle(title);
    CString text = GetCommandText(kContextMenus, kMiniFramePopup, kCmdKeepOnTop);
    // Drops the shortcut text after a tab; with no tab, find gives npos and substr keeps the whole
    // text.
    m_pKeepOnTop = new QAction(QString::fromStdString(text.substr(0, text.find('\t'))), this);
    m_pKeepOnTop->setObjectName(QString::number(kCmdKeepOnTop));
    m_pKeepOnTop->setCheckable(true);
    m_pKeepOnTop->setChecked(true);
    // The new state comes from m_bPopup, not from the check mark Qt has just flipped; SetPopup
    // then sets the mark to match. setChecked does not emit triggered, so this cannot loop.
    connect(m_pKeepOnTop, &QAction::triggered, this, [this] { SetPopup(!m_bPopup); });
    m_pMenu = new QMenu(this);
    m_pMenu->addAction(m_pKeepOnTop);
    connect(m_pMenu, &QMenu::aboutToShow, this, [this] { m_pKeepOnTop->setChecked(m_bPopup); });

    m_pCaption = new CMiniFrameCaption(this, m_pMenu);
    m_pClient = new QWidget(this);
    m_pClient->setObjectName("client");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    layout->setSpacing(0);
    layout->addWidget(m_pCaption);
    layout->addWidget(m_pClient, 1);
    // Without tracking, move events arrive only while a button is down, and the sizing cursors
    // would not appear on hovering.
    setMouseTracking(true);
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
    // The rectangle is in screen coordinates, but setGeometry on a docked window expects the
    // parent's.
    if (!m_bPopup && parentWidget()) topLeft = parentWidget()->mapFromGlobal(topLeft);
    setGeometry(QRect(topLeft, QSize(r.Width(), r.Height())));
}

QRect CMiniFrameWndPos::ScreenRect() const
{
    if (m_bPopup || !parentWidget()) return geometry();
    return QRect(parentWidget()->mapToGlobal(geometry().topLeft()), size());
}

// isVisible() is false for a child whose parent is hidden, so a docked window must be saved while
// the main window is still showing to keep VISIBLE at 1.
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
    // Read before m_bPopup changes, since ScreenRect uses that flag to interpret the geometry.
    // Visibility is saved as well, because setParent hides the widget.
    const QRect screenRect = ScreenRect();
    const bool visible = isVisible();
    m_bPopup = popup;
    if (popup) {
        setParent(m_pOwner, kFloating);
        move(screenRect.topLeft());
    } else {
        // Docked: a plain child of the MDI area, never one of its subwindows.
        setParent(m_pDockArea, Qt::Widget);
        move(m_pDockArea->mapFromGlobal(screenRect.topLeft()));
        // Brings the window above the other children of the dock area.
        raise();
    }
    resize(screenRect.size());
    m_pKeepOnTop->setChecked(popup);
    setVisible(visible);
}

void CMiniFrameWndPos::contextMenuEvent(QContextMenuEvent* event) { m_pMenu->exec(event->globalPos()); }

void CMiniFrameWndPos::changeEvent(QEvent* event)
{
    // setWindowTitle in the constructor already sends a title change, before the caption exists,
    // hence the null test.
    if (m_pCaption && (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ActivationChange))
        m_pCaption->update();
    QWidget::changeEvent(event);
}

void CMiniFrameWndPos::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Dark));
    // A one pixel pen draws the right and bottom lines just outside the given rectangle, so it is
    // shrunk by one to stay visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CMiniFrameWndPos::mousePressEvent(QMouseEvent* event)
{
    const Qt::Edges edges = EdgesAt(rect(), event->position().toPoint());
    if (event->button() != Qt::LeftButton || !edges) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Floating: the window system sizes the window where it can.
    if (isWindow() && windowHandle() && windowHandle()->startSystemResize(edges)) return;
    m_resizeEdges = edges;
    // The drag is measured from the press rather than from the previous event, so a pointer that
    // went past the minimum size and comes back meets the edge again.
    m_pressGlobal = event->globalPosition().toPoint();
    m_pressGeometry = geometry();
}

void CMiniFrameWndPos::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_resizeEdges) {
        setCursor(CursorFor(EdgesAt(rect(), event->position().toPoint())));
        return;
    }
    const QPoint d = event->globalPosition().toPoint() - m_pressGlobal;
    // The larger of the layout's minimum and the explicitly set one, in each direction.
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    QRect r = m_pressGeometry;
    // Each edge stops where the least size is reached, and the opposite edge stays put. QRect's
    // right() is left + width - 1: with left 100, right 299 and a least width of 80, left stops at
    // 299 + 1 - 80 = 220, which leaves 220 to 299, 80 pixels.
    if (m_resizeEdges & Qt::LeftEdge) r.setLeft(std::min(r.left() + d.x(), r.right() + 1 - least.width()));
    if (m_resizeEdges & Qt::RightEdge) r.setRight(std::max(r.right() + d.x(), r.left() - 1 + least.width()));
    if (m_resizeEdges & Qt::TopEdge) r.setTop(std::min(r.top() + d.y(), r.bottom() + 1 - least.height()));
    if (m_resizeEdges & Qt::BottomEdge) r.setBottom(std::max(r.bottom() + d.y(), r.top() - 1 + least.height()));
    setGeometry(r);
}

void CMiniFrameWndPos::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) m_resizeEdges = {};
    QWidget::mouseReleaseEvent(event);
}
