#pragma once
// The caption of a floating window, drawn by the window itself (it has no frame
// from the window system): the window menu with "Keep on top", the title and the
// close box. Dragging it moves the window, floating or docked.
#include <QWidget>

class QMenu;
class QToolButton;

class CMiniFrameCaption : public QWidget {
    Q_OBJECT
public:
    // `menu`: the window's menu, opened from the caption's menu button and by a
    // right click on the caption.
    CMiniFrameCaption(QWidget* window, QMenu* menu);

    QToolButton* MenuButton() const { return m_pMenuButton; }
    QToolButton* CloseButton() const { return m_pCloseButton; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* m_pWindow;
    QMenu* m_pMenu;
    QToolButton* m_pMenuButton;
    QToolButton* m_pCloseButton;
    // A drag the window system does not do: the press point in the window.
    bool m_bDragging = false;
    QPoint m_pressOffset;
};
