#pragma once
// The navigator's toolbar: its zoom, navigate and select buttons and the time
// display, which shows the current frame in the project's time units.
#include "ui/widgets/ToolBar.h"

class QLabel;

constexpr UINT kCmdTimeDisplay = 32867;

class CNavigatorToolBar : public CToolBar {
    Q_OBJECT
public:
    explicit CNavigatorToolBar(QWidget* parent = nullptr);

    // The time display's place becomes 150 pixels wide with the bordered, centred
    // display, "00:00:00:00" until set; the place before it a 10-pixel gap.
    void AddTimeDisplay();
    void SetTimeText(const QString& text);
    QLabel* TimeDisplay() const { return m_pTime; }

protected:
    QWidget* CreatePlace(UINT id) override;

private:
    QWidget* m_pTimePlace = nullptr;
    QWidget* m_pGap = nullptr;
    QLabel* m_pTime = nullptr;
    QFont m_font;
};
