#pragma once
// A colour swatch: a click opens the colour chooser on its colour; a colour chosen
// there becomes the swatch's and is reported as the button's click.
#include <QPushButton>

#include "platform/win/WinTypes.h"

class CColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);

    // Opens the chooser; on OK stores the colour, repaints and reports the click.
    void Choose();

    // The swatch colour (0x00BBGGRR), read and written by the owning dialog.
    COLORREF m_color = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
