/*
 * Stores a subwindow's geometry and visibility in the profile under its own section, and moves the
 * window to a given place within the screen's limits. Reading the stored values back is left to
 * the caller, who passes them to MoveClamped.
 */
#include "ui/frames/MDIChildWndPos.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "platform/win/Profile.h"
#include "project/WindowPlacement.h"

CMDIChildWndPos::CMDIChildWndPos(CProfile& profile, const CString& section, QWidget* parent)
    : QMdiSubWindow(parent), m_profile(profile), m_strSection(section)
{
}

void CMDIChildWndPos::MoveClamped(int x, int y, int width, int height)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 1024 by 768 stands in for its size.
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    // Takes the larger of hint and set minimum, separately for width and height.
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    const std::optional<CRect> r =
        MoveClampedRect(x, y, width, height, size.width(), size.height(), CSize(least.width(), least.height()));
    // Nothing usable: the frame stays where it is.
    if (r) setGeometry(r->left, r->top, r->Width(), r->Height());
}

void CMDIChildWndPos::SavePlacement()
{
    // The geometry of a subwindow is in the MDI area's coordinates already.
    const QRect r = geometry();
    m_profile.WriteProfileInt(m_strSection, "X", r.left());
    m_profile.WriteProfileInt(m_strSection, "Y", r.top());
    m_profile.WriteProfileInt(m_strSection, "WIDTH", r.width());
    m_profile.WriteProfileInt(m_strSection, "HEIGHT", r.height());
    m_profile.WriteProfileInt(m_strSection, "VISIBLE", isVisible() ? 1 : 0);
}

void CMDIChildWndPos::closeEvent(QCloseEvent* event)
{
    // Must come first: afterwards the base class may already have taken the window out of the
    // area.
    SavePlacement();
    QMdiSubWindow::closeEvent(event);
}
