#pragma once
// A toolbar loaded from a toolbar table: one button per command, sharing the
// command's action with the menus, and separators. A derived toolbar puts its own
// controls on the places of some commands.
#include <QPixmap>
#include <QToolBar>
#include <functional>
#include <vector>

#include "platform/win/WinTypes.h"

class QAction;
class QToolButton;

class CToolBar : public QToolBar {
    Q_OBJECT
public:
    // The shared action of a command id.
    using ActionSource = std::function<QAction*(UINT id)>;

    explicit CToolBar(QWidget* parent = nullptr);

    // FALSE for a number the program has no toolbar of.
    BOOL LoadToolBar(UINT id, const ActionSource& actions);
    // Every button is `width` pixels wide, at least `minWidth`, and at least
    // `minHeight` high.
    void SetButtonWidth(int width, int minWidth = 0, int minHeight = 0);
    // The pictures of the buttons that are not separators, in order (places count):
    // normal and hot (under the mouse), each list at 1x and 2x.
    void SetImages(const std::vector<QPixmap>& normal, const std::vector<QPixmap>& hot,
                   const std::vector<QPixmap>& normal2x, const std::vector<QPixmap>& hot2x);
    // Each button's text label: the part of its command's string after the last newline.
    void SetTextLabels();

    // The button of command `id`, or null.
    QToolButton* ButtonFor(UINT id) const;
    const std::vector<UINT>& Buttons() const { return m_buttons; }

protected:
    // The widget that stands on the place of command `id`, or null for a button.
    virtual QWidget* CreatePlace(UINT id);

private:
    std::vector<UINT> m_buttons;
    std::vector<QAction*> m_actions;  // per entry of m_buttons; null for separators and places
};
