#pragma once
// The main window's toolbar, with the "Ruler units" list, which follows the active
// project and sends the ruler-unit command of the chosen entry.
#include <QImage>
#include <QPixmap>
#include <functional>

#include "platform/win/WinTypes.h"
#include "project/FrelDoc.h"
#include "ui/widgets/ToolBar.h"

class QComboBox;
class QToolButton;

constexpr UINT kCmdRulerUnitsList = 32864;
constexpr UINT kCmdTextLabel = 32846;
// The main toolbar's buttons are at least this wide and high.
constexpr int kFrameButtonMinWidth = 37;
constexpr int kFrameButtonMinHeight = 26;

class CFrameToolBar : public CToolBar {
    Q_OBJECT
public:
    explicit CFrameToolBar(QWidget* parent = nullptr);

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

protected:
    QWidget* CreatePlace(UINT id) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_pRulerPlace = nullptr;
    QToolButton* m_pTextLabel = nullptr;
    QComboBox* m_pList;
    int m_nShownUnit = -1;
    QPixmap m_background;
    std::function<void(UINT)> m_send;
};
