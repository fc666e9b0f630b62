#pragma once
// The main window's toolbar with the "Ruler units" list, which follows the active
// project and sends the ruler-unit command of the chosen entry.
#include <QToolBar>
#include <functional>

#include "platform/win/WinTypes.h"
#include "project/FrelDoc.h"

class QComboBox;

constexpr UINT kCmdRulerUnitsList = 32864;
constexpr UINT kCmdTextLabel = 32846;

class CFrameToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CFrameToolBar(QWidget* parent = nullptr);

    // Sends a command to the main window.
    void SetCommandSender(std::function<void(UINT)> send) { m_send = std::move(send); }
    // Fills the list from the "Ruler units" popup of the main menu.
    void FillRulerUnitsList();
    // The idle update: enabled while a project is active; the selection follows
    // its ruler unit (-1: none active).
    void UpdateRulerUnits(bool active, int rulerUnit);
    QComboBox* RulerUnitsList() const { return m_pList; }

private:
    QComboBox* m_pList;
    int m_nShownUnit = -1;
    std::function<void(UINT)> m_send;
};
