#pragma once
// A toolbar loaded from a toolbar table, with the "Ruler units" list, which follows
// the active project and sends the ruler-unit command of the chosen entry.
#include <QImage>
#include <QPixmap>
#include <QToolBar>
#include <functional>
#include <vector>

#include "platform/win/WinTypes.h"
#include "project/FrelDoc.h"

class QAction;
class QComboBox;
class QToolButton;

constexpr UINT kCmdRulerUnitsList = 32864;
constexpr UINT kCmdTextLabel = 32846;

class CFrameToolBar : public QToolBar {
    Q_OBJECT
public:
    // The shared action of a command id.
    using ActionSource = std::function<QAction*(UINT id)>;

    explicit CFrameToolBar(QWidget* parent = nullptr);

    // One button per command of toolbar `id`, in order, with separators; FALSE for
    // a number the program has no toolbar of.
    BOOL LoadToolBar(UINT id, const ActionSource& actions);
    // Every button is `width` pixels wide, at least 37, and at least 26 high.
    void SetButtonWidth(int width);
    // The pictures of the buttons that are not separators, in order: normal and hot
    // (under the mouse), each list at 1x and 2x.
    void SetImages(const std::vector<QPixmap>& normal, const std::vector<QPixmap>& hot,
                   const std::vector<QPixmap>& normal2x, const std::vector<QPixmap>& hot2x);
    // Each button's text label: the part of its command's string after the last newline.
    void SetTextLabels();
    // Puts the list on the "Ruler units" place: labelled, over a disabled blank
    // button wider than 70 pixels; otherwise over a 100-pixel gap.
    void AddRulerUnitsList(BOOL labelled);
    // Fills the list from the "Ruler units" popup of the main menu.
    void FillRulerUnitsList();
    // The band's background, tiled.
    void SetBackground(const QImage& image);

    // Sends a command to the main window.
    void SetCommandSender(std::function<void(UINT)> send) { m_send = std::move(send); }
    // The idle update: enabled while a project is active; the selection follows
    // its ruler unit (-1: none active).
    void UpdateRulerUnits(bool active, int rulerUnit);
    QComboBox* RulerUnitsList() const { return m_pList; }
    // The blank button under the list (labelled form only).
    QToolButton* TextLabelButton() const { return m_pTextLabel; }
    // The button of command `id`, or null.
    QToolButton* ButtonFor(UINT id) const;
    const std::vector<UINT>& Buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<UINT> m_buttons;
    std::vector<QAction*> m_actions;  // per entry of m_buttons; null for separators and the list's place
    QWidget* m_pRulerPlace = nullptr;
    QToolButton* m_pTextLabel = nullptr;
    QComboBox* m_pList;
    int m_nShownUnit = -1;
    QPixmap m_background;
    std::function<void(UINT)> m_send;
};
