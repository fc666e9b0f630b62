#pragma once
// A push button that repeats its click while held: after 500 ms, once on every
// 100 ms tick, then the ordinary click on release.
#include <QPushButton>

#include "platform/win/WinTypes.h"

class QTimer;

class CRepeatButton : public QPushButton {
    Q_OBJECT
public:
    explicit CRepeatButton(const QString& text = QString(), QWidget* parent = nullptr);

    // One tick of the repeat timer: a click once the delay has passed since the press.
    void OnTimer();
    bool IsRepeating() const;

    DWORD m_nPressTime = 0;
    int m_nDelay = 500;
    int m_nRepeat = 100;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTimer* m_pTimer;
};
