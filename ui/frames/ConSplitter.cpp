/*
 * Stacks two rows and can shrink the lower one to a fixed strip. ShowSoundRow acts only when the
 * state changes, saving the row's height before Collapse and using it again in Expand; a resize
 * while collapsed applies the strip again.
 */
#include "ui/frames/ConSplitter.h"

#include <QApplication>
#include <QSplitterHandle>
#include <QStyle>
#include <algorithm>

namespace {
constexpr int kRowMinimum = 20;
}

CConSplitter::CConSplitter(QWidget* parent) : QSplitter(Qt::Vertical, parent)
{
    setObjectName("59648");
    setChildrenCollapsible(false);
}

int CConSplitter::CollapsedHeight() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 1; }

void CConSplitter::SetRows(int video, int videoMin, int sound, int soundMin)
{
    if (count() < 2) return;
    widget(0)->setMinimumHeight(videoMin);
    widget(1)->setMinimumHeight(soundMin);
    setSizes({std::max(video, videoMin), std::max(sound, soundMin)});
}

void CConSplitter::Collapse()
{
    const int client = contentsRect().height() - handleWidth();
    const int e = CollapsedHeight();
    // With a client height of 300 and a strip of 18, the rows get 282 and 18.
    SetRows(client - e, kRowMinimum, e, e);
    // Only the sound pane's scroll bar shows: the row may not grow back.
    widget(1)->setMaximumHeight(e);
    if (QSplitterHandle* bar = handle(1)) bar->setEnabled(false);
}

void CConSplitter::Expand()
{
    const int client = contentsRect().height() - handleWidth();
    // A saved height that no longer fits gives way to half the space: 300 saved with 200 available
    // becomes 100.
    if (client < m_nSavedHeight) m_nSavedHeight = client / 2;
    // The cap set by Collapse has to go first, or the row could not grow.
    widget(1)->setMaximumHeight(QWIDGETSIZE_MAX);
    SetRows(client - m_nSavedHeight, kRowMinimum, m_nSavedHeight, kRowMinimum);
    if (QSplitterHandle* bar = handle(1)) bar->setEnabled(true);
}

void CConSplitter::ShowSoundRow(bool show)
{
    if (count() < 2) return;
    if (show && !m_bSoundRowShown) Expand();
    if (!show && m_bSoundRowShown) {
        // Must be read before Collapse overwrites the sizes.
        m_nSavedHeight = sizes().value(1);
        Collapse();
    }
    m_bSoundRowShown = show;
}

void CConSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    if (!m_bSoundRowShown && count() >= 2) Collapse();
}
