#pragma once
// A child window of the main window's MDI area that remembers where it was: X, Y,
// WIDTH, HEIGHT in the MDI area's coordinates and VISIBLE, under its section.
#include <QMdiSubWindow>

#include "platform/framework/String.h"

class CProfile;

class CMDIChildWndPos : public QMdiSubWindow {
    Q_OBJECT
public:
    CMDIChildWndPos(CProfile& profile, const CString& section, QWidget* parent = nullptr);

    const CString& GetSection() const { return m_strSection; }
    // Moves and sizes the frame on the primary screen without raising it; it keeps
    // its minimum size and stays on screen.
    void MoveClamped(int x, int y, int width, int height);
    void SavePlacement();

protected:
    // A close saves the placement first, whether or not the close goes ahead.
    void closeEvent(QCloseEvent* event) override;

private:
    CProfile& m_profile;
    CString m_strSection;
};
