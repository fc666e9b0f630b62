/*
 * Builds a toolbar from a table of command ids, where 0 stands for a separator. LoadToolBar fills
 * two parallel lists, ids and actions, and the other methods walk them by index, so they have no
 * effect until it has succeeded. Actions come from the caller's source, so an icon or icon text
 * set here is set on the shared action itself.
 */
#include "ui/widgets/ToolBar.h"

#include <QAction>
#include <QIcon>
#include <QToolButton>

#include "res/Strings.h"
#include "res/toolbars/ToolBars.h"

namespace {
QIcon IconOf(const QPixmap* normal, const QPixmap* hot, const QPixmap* normal2x, const QPixmap* hot2x)
{
    QIcon icon;
    for (const QPixmap* p : {normal, normal2x})
        if (p) icon.addPixmap(*p, QIcon::Normal);
    for (const QPixmap* p : {hot, hot2x})
        if (p) icon.addPixmap(*p, QIcon::Active);
    return icon;
}

// Gives null past the end, so a short or empty picture list just leaves that variant out of the
// icon.
template <typename T>
const T* At(const std::vector<T>& v, size_t i)
{
    return i < v.size() ? &v[i] : nullptr;
}
}

CToolBar::CToolBar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
}

QWidget* CToolBar::CreatePlace(UINT) { return nullptr; }

BOOL CToolBar::LoadToolBar(UINT id, const ActionSource& actions)
{
    std::vector<UINT> buttons;
    // The table is read into a local list, so an unknown id leaves the toolbar unchanged.
    if (!::LoadToolBar(id, buttons)) return FALSE;
    m_buttons = buttons;
    // Separators and places keep this null, which is how the later loops skip them.
    m_actions.assign(buttons.size(), nullptr);
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] == 0) {
            addSeparator();
        } else if (QWidget* place = CreatePlace(buttons[i])) {
            addWidget(place);
        } else {
            m_actions[i] = actions(buttons[i]);
            addAction(m_actions[i]);
        }
    }
    return TRUE;
}

QToolButton* CToolBar::ButtonFor(UINT id) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i] == id && m_actions[i]) return qobject_cast<QToolButton*>(widgetForAction(m_actions[i]));
    return nullptr;
}

void CToolBar::SetButtonWidth(int width, int minWidth, int minHeight)
{
    for (QAction* action : m_actions)
        if (action)
            if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action))) {
                // A width of 16 with a minimum of 23 gives 23.
                button->setFixedWidth(std::max(width, minWidth));
                button->setMinimumHeight(minHeight);
            }
}

void CToolBar::SetImages(const std::vector<QPixmap>& normal, const std::vector<QPixmap>& hot,
                         const std::vector<QPixmap>& normal2x, const std::vector<QPixmap>& hot2x)
{
    // Image i belongs to the i-th entry that is not a separator.
    size_t image = 0;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i] == 0) continue;
        if (QAction* action = m_actions[i]) {
            action->setIcon(IconOf(At(normal, image), At(hot, image), At(normal2x, image), At(hot2x, image)));
            // The menus share the action but show no pictures.
            action->setIconVisibleInMenu(false);
        }
        // Places use up an image too: for ids {A, 0, place, B}, B gets image 2.
        ++image;
    }
}

void CToolBar::SetTextLabels()
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        QAction* action = m_actions[i];
        if (!action) continue;
        const CString text = LoadString(m_buttons[i]);
        const size_t nl = text.rfind('\n');
        // "Open a file\nOpen" gives the label "Open"; without a newline the action's icon text
        // stays as it was.
        if (nl != CString::npos) action->setIconText(QString::fromStdString(text.substr(nl + 1)));
    }
}
