#include "ui/widgets/FrameToolBar.h"

#include <QComboBox>

#include "res/menus/Menus.h"

namespace {
constexpr int kViewPopup = 3;
constexpr int kRulerUnitsPopup = 1;
}

CFrameToolBar::CFrameToolBar(QWidget* parent) : QToolBar(parent), m_pList(new QComboBox(this))
{
    setObjectName("113");
    setMovable(false);
    m_pList->setObjectName(QString::number(kCmdRulerUnitsList));
    m_pList->setMinimumContentsLength(8);
    addWidget(m_pList);
    // Only a choice by the user sends: setting the selection notifies nothing.
    connect(m_pList, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && m_send) m_send(kCmdFirstRulerUnit + UINT(index));
    });
    FillRulerUnitsList();
    m_pList->setEnabled(false);
}

void CFrameToolBar::FillRulerUnitsList()
{
    m_pList->clear();
    CMenu menu;
    LoadMenu(kMainMenu, menu);
    CMenu* view = menu.GetSubMenu(kViewPopup);
    CMenu* units = view ? view->GetSubMenu(kRulerUnitsPopup) : nullptr;
    if (!units) return;
    for (int i = 0; i < units->GetMenuItemCount(); ++i) {
        CString text;
        units->GetMenuString(UINT(i), text, MF_BYPOSITION);
        if (const size_t amp = text.find('&'); amp != CString::npos) text.erase(amp, 1);
        m_pList->addItem(QString::fromStdString(text));
    }
    m_nShownUnit = -1;
}

void CFrameToolBar::UpdateRulerUnits(bool active, int rulerUnit)
{
    m_pList->setEnabled(active);
    if (!active || rulerUnit == m_nShownUnit) return;
    m_pList->setCurrentIndex(rulerUnit);
    m_nShownUnit = rulerUnit;
}
