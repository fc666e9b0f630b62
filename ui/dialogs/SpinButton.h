#pragma once
// Up and down arrows that step the whole number of a buddy edit within a range, as
// a spin control bound to its edit does; typing into the edit is not limited by it.
#include <QWidget>

class QLineEdit;
class QToolButton;

class CSpinButton : public QWidget {
    Q_OBJECT
public:
    CSpinButton(QLineEdit* buddy, int low, int high, QWidget* parent);

    void SetRange(int low, int high);
    // One step up (+1) or down (-1) from the edit's number, kept in the range.
    void Step(int direction);

private:
    QLineEdit* m_pBuddy;
    int m_nLow, m_nHigh;
};
