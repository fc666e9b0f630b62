#pragma once
// A floating window that remembers its placement: a tool window over the main
// window ("Keep on top") or docked inside the main window's MDI area.
#include <QWidget>

#include "platform/framework/String.h"

class CProfile;
class QAction;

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

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CString m_strSection;
    QWidget* m_pOwner;
    QWidget* m_pDockArea;
    QAction* m_pKeepOnTop;
    bool m_bPopup = true;
};
