#pragma once
// The colour dialog's live miniature of the main window: bands, a construction
// window with its title column, bars and strips, drawn from proportions of its size
// in the 13 working colours.
#include <QFrame>
#include <QImage>
#include <array>

#include "app/InterfaceColors.h"

class CColorSchemePreview : public QFrame {
    Q_OBJECT
public:
    explicit CColorSchemePreview(QWidget* parent = nullptr);

    // Redraws the bitmap (2 pixels smaller than the frame) in `colors`.
    void Draw(const std::array<COLORREF, kInterfaceColorCount>& colors);
    const QImage& Bitmap() const { return m_bitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_bitmap;
    std::array<COLORREF, kInterfaceColorCount> m_colors{};
};
