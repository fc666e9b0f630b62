#pragma once
// A floating window that remembers its placement: a tool window over the main
// window ("Keep on top") or docked inside the main window's MDI area. Either way it
// draws its own caption and sizing border, which the window system does not give
// a frameless tool window.
#include <QWidget>

#include "platform/framework/String.h"

class CMiniFrameCaption;
class CProfile;
class QAction;
class QMenu;

constexpr unsigned kCmdKeepOnTop = 32931;

class CMiniFrameWndPos : public QWidget {
    Q_OBJECT
public:
    // `owner`: the main window; `dockArea`: where the window goes when docked.
    CMiniFrameWndPos(const CString& section, const QString& title, QWidget* owner, QWidget* dockArea);

    const CString& GetSection() const { return m_strSection; }
    // Places the window from its section (X, Y, WIDTH, HEIGHT; -1 each when missing).
    void RestorePlacement(CProfile& profile);
    // Moves and sizes from stored screen coordinates, or half the screen, centred.
    void PlaceWindow(int x, int y, int width, int height);
    // Writes X, Y, WIDTH, HEIGHT in screen coordinates, VISIBLE and POPUP.
    void SavePosition(CProfile& profile) const;
    bool IsPopup() const { return m_bPopup; }
    // Switches between floating and docked, keeping the screen position.
    void SetPopup(bool popup);
    // The window's rectangle in screen coordinates.
    QRect ScreenRect() const;
    QAction* KeepOnTopAction() const { return m_pKeepOnTop; }
    // The window menu ("Keep on top"), from the caption or a right click.
    QMenu* WindowMenu() const { return m_pMenu; }
    CMiniFrameCaption* Caption() const { return m_pCaption; }
    // Where the window's contents go, below the caption.
    QWidget* ClientArea() const { return m_pClient; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CString m_strSection;
    QWidget* m_pOwner;
    QWidget* m_pDockArea;
    QAction* m_pKeepOnTop;
    QMenu* m_pMenu = nullptr;
    CMiniFrameCaption* m_pCaption = nullptr;
    QWidget* m_pClient = nullptr;
    bool m_bPopup = true;
    // A sizing drag the window system does not do: the edges, where it started.
    Qt::Edges m_resizeEdges;
    QPoint m_pressGlobal;
    QRect m_pressGeometry;
};
