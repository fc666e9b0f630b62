/*
 * Builds the ruler-unit list into the main toolbar and keeps it in step with the project.
 * CreatePlace has to make the place before AddRulerUnitsList can fill it; until then the list is a
 * hidden child of the toolbar. Choices leave through the command sender, while UpdateRulerUnits
 * brings the current unit back in.
 */
#include "ui/widgets/FrameToolBar.h"

#include <QAction>
#include <QComboBox>
#include <QPainter>
#include <QToolButton>

#include "res/menus/Menus.h"
#include "res/toolbars/ToolBars.h"

namespace {
// Positions in the main menu, not command ids, so reordering that menu means changing these two.
constexpr int kViewPopup = 3;
constexpr int kRulerUnitsPopup = 1;
constexpr int kLabelledPlaceWidth = 70;
constexpr int kGapPlaceWidth = 100;
constexpr int kMaxBlanks = 999;

// The "Ruler units" place: the list lies over the place's button (or gap), 2 pixels
// in from its top, as wide as it.
class CRulerUnitsPlace : public QWidget {
public:
    CRulerUnitsPlace(QWidget* parent) : QWidget(parent) {}
    void SetParts(QToolButton* button, QComboBox* list)
    {
        m_pButton = button;
        m_pList = list;
        Layout();
    }
    // Leaves 2 pixels above and below the list: a list 24 high asks for a place of at least 28.
    QSize sizeHint() const override
    {
        QSize s = m_pButton ? m_pButton->sizeHint() : QSize(kGapPlaceWidth, kFrameButtonMinHeight);
        if (m_pList) s.setHeight(std::max(s.height(), m_pList->sizeHint().height() + 4));
        return s;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { Layout(); }

private:
    // Runs both when the parts are set and on each resize, so it must cope with either part
    // missing.
    void Layout()
    {
        if (m_pButton) m_pButton->setGeometry(rect());
        if (m_pList) m_pList->setGeometry(0, 2, width(), std::min(m_pList->sizeHint().height(), height() - 4));
    }
    QToolButton* m_pButton = nullptr;
    QComboBox* m_pList = nullptr;
};

}

CFrameToolBar::CFrameToolBar(QWidget* parent) : CToolBar(parent), m_pList(new QComboBox(this))
{
    setObjectName("113");
    setIconSize(QSize(22, 20));
    m_pList->setObjectName(QString::number(kCmdRulerUnitsList));
    m_pList->hide();
    // The list's font: 8 points.
    QFont font = m_pList->font();
    font.setPointSize(8);
    m_pList->setFont(font);
    // Only a choice by the user sends: setting the selection notifies nothing.
    connect(m_pList, &QComboBox::activated, this, [this](int index) {
        // The entry's index is added to the first command, entry 2 sending kCmdFirstRulerUnit + 2,
        // so the entries must stand in the order of the commands.
        if (index >= 0 && m_send) m_send(kCmdFirstRulerUnit + UINT(index));
    });
    // Stays disabled until UpdateRulerUnits reports an active project.
    m_pList->setEnabled(false);
}

QWidget* CFrameToolBar::CreatePlace(UINT id)
{
    if (id != kCmdRulerUnitsPlace) return nullptr;
    m_pRulerPlace = new CRulerUnitsPlace(this);
    return m_pRulerPlace;
}

// Can be called again to switch between the two forms. Without a place it does nothing.
void CFrameToolBar::AddRulerUnitsList(BOOL labelled)
{
    auto* place = static_cast<CRulerUnitsPlace*>(m_pRulerPlace);
    if (!place) return;
    // The place still holds the old pointer until SetParts below, so nothing may measure or lay it
    // out in between.
    delete m_pTextLabel;
    m_pTextLabel = nullptr;
    if (labelled) {
        m_pTextLabel = new QToolButton(place);
        m_pTextLabel->setObjectName(QString::number(kCmdTextLabel));
        m_pTextLabel->setAutoRaise(true);
        m_pTextLabel->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_pTextLabel->setEnabled(false);
        // Adds blanks until the button's own size hint passes 70 pixels, so the number depends on
        // font and style; kMaxBlanks ends the search if that never happens.
        for (int n = 1; n <= kMaxBlanks; ++n) {
            m_pTextLabel->setText(QString(n, ' '));
            if (m_pTextLabel->sizeHint().width() > kLabelledPlaceWidth) break;
        }
        m_pTextLabel->setMinimumHeight(kFrameButtonMinHeight);
    }
    m_pList->setParent(place);
    place->SetParts(m_pTextLabel, m_pList);
    // setParent hides a widget, so the list must be shown again, then raised above the button it
    // covers.
    m_pList->show();
    m_pList->raise();
    place->updateGeometry();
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
        // Removes the mnemonic mark, so a text like "&Frames" is listed as "Frames".
        if (const size_t amp = text.find('&'); amp != CString::npos) text.erase(amp, 1);
        m_pList->addItem(QString::fromStdString(text));
    }
    // Forgets the shown unit, so the next update selects it again in the new entries.
    m_nShownUnit = -1;
}

// Made for frequent calls: the selection is touched only when the unit differs from the last one
// set. While no project is active the old selection stays, greyed.
void CFrameToolBar::UpdateRulerUnits(bool active, int rulerUnit)
{
    m_pList->setEnabled(active);
    if (!active || rulerUnit == m_nShownUnit) return;
    m_pList->setCurrentIndex(rulerUnit);
    m_nShownUnit = rulerUnit;
}

void CFrameToolBar::SetBackground(const QImage& image)
{
    m_background = QPixmap::fromImage(image);
    update();
}

// With a background set, the tiles replace the base class's painting altogether.
void CFrameToolBar::paintEvent(QPaintEvent* event)
{
    if (m_background.isNull()) {
        CToolBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), m_background);
}
