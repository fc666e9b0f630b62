// Removing clips from the project: the selection, or every clip off the timeline.
#include <algorithm>

#include "platform/framework/MessageBox.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/Pane.h"
#include "res/Strings.h"

namespace {
constexpr UINT kIdsRemoveSelection = 13;

// Deletes the selected clips of `side`; a clip selected through a group first has
// its outermost group dissolved (the members stay selected), so no group is left
// pointing at a deleted clip.
void DeleteSelected(std::vector<CPane*>& side)
{
    for (;;) {
        auto it = std::find_if(side.begin(), side.end(), [](CPane* p) { return CFrelDoc::IsPaneSelected(p); });
        if (it == side.end()) return;
        CPane* pane = *it;
        if (CGroupper* top = pane->GetTopGroup()) {
            // A clip selected on its own inside an unselected group takes only itself.
            if (top->IsSelected())
                for (CGroupMember* member : top->GetMembers()) member->m_bSelected = TRUE;
            top->Dissolve();
            continue;
        }
        side.erase(it);
        delete pane;
    }
}
}

void CFrelDoc::RemoveSelection()
{
    const int answer = AfxMessageBox(LoadString(kIdsRemoveSelection), MB_YESNOCANCEL);
    if (answer == IDCANCEL) return;
    if (answer == IDNO) {
        HideSelection();
        CommitEdit();
        return;
    }
    m_selection.RemoveAll();
    m_selection.SetAnchor(nullptr);
    DeleteSelected(m_video);
    DeleteSelected(m_sound);
    SetScrollPos(std::min(m_nScrollPos, GetCellCount() - 1));
    CommitEdit();
}

void CFrelDoc::DeleteInvisibleClips()
{
    m_selection.RemoveAll();
    m_selection.SetAnchor(nullptr);
    // A deleted clip still listed by its group dissolves that group.
    for (auto* side : {&m_video, &m_sound})
        for (auto it = side->begin(); it != side->end();) {
            if ((*it)->IsVisible()) {
                ++it;
                continue;
            }
            CPane* pane = *it;
            it = side->erase(it);
            delete pane;
        }
}

BOOL CFrelDoc::HasInvisibleClips() const
{
    for (const auto* side : {&m_video, &m_sound})
        for (const CPane* pane : *side)
            if (!pane->IsVisible()) return TRUE;
    return FALSE;
}
