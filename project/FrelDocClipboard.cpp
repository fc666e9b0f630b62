// Cut, Copy and Paste through the application's clip clipboard. The desktop's
// clipboard is never used: the clips are live objects whose groups mean nothing
// outside the program.
#include <algorithm>

#include "project/FrelDoc.h"
#include "project/Pane.h"
#include "project/services/ProjectServices.h"

namespace {
constexpr UINT kCmdEditCopy = 57634;
constexpr UINT kCmdEditCut = 57635;
constexpr UINT kCmdEditPaste = 57637;

CPaneSet* GetClipboard()
{
    CApplicationState* app = GetProjectServices().app;
    return app ? &app->m_clipboard : nullptr;
}
}

void CFrelDoc::RegisterClipboardCommands()
{
    const auto canCopy = [this](CCmdUI& ui) { ui.Enable(GetClipboard() && GetSelectedCount() > 0); };
    AddCommand(kCmdEditCopy, [this] { OnEditCopy(); }, canCopy);
    AddCommand(kCmdEditCut, [this] { OnEditCut(); }, canCopy);
    AddCommand(kCmdEditPaste, [this] { OnEditPaste(); }, [](CCmdUI& ui) {
        const CPaneSet* clipboard = GetClipboard();
        ui.Enable(clipboard && (clipboard->GetCount(TRUE) > 0 || clipboard->GetCount(FALSE) > 0));
    });
}

void CFrelDoc::OnEditCopy()
{
    CPaneSet* clipboard = GetClipboard();
    if (!clipboard) return;
    clipboard->RemoveAll();
    AddSelectedClips(clipboard, m_selection.GetAnchor(), TRUE, TRUE);
}

void CFrelDoc::OnEditCut()
{
    if (!GetClipboard()) return;
    OnEditCopy();
    HideSelection();
    DeselectAll();
    CommitEdit();
}

void CFrelDoc::OnEditPaste()
{
    const CPaneSet* clipboard = GetClipboard();
    if (!clipboard) return;
    const int end = std::max(GetVideoEnd(), GetSoundEnd());
    CPaneSet copy(*clipboard);
    int earliest = kNoFrame;
    for (BOOL video : {TRUE, FALSE})
        for (int i = 0; i < copy.GetCount(video); ++i) {
            CPane* pane = copy.GetPane(i, video);
            // The rate first, so that the offset is counted in this project's frames.
            pane->ChangeRate(m_nFrameRate);
            pane->m_nDisplayMode = m_nDisplayMode;
            pane->ClearCloneFlag();
            if (video) AddVideoClip(pane);
            else AddSoundClip(pane);
            // Clips copied from the bin alone go to the bin; only the others count.
            const CPane* original = clipboard->GetPane(i, video);
            if (original && original->IsVisible()) {
                pane->SetVisible(TRUE);
                if (earliest == kNoFrame || pane->GetStart() < earliest) earliest = pane->GetStart();
            }
        }
    const int64_t offset = int64_t(end) - earliest;
    for (BOOL video : {TRUE, FALSE})
        for (int i = 0; i < copy.GetCount(video); ++i) {
            CPane* pane = copy.GetPane(i, video);
            if (!pane->IsVisible()) continue;
            const int64_t start = std::clamp<int64_t>(pane->GetStart() + offset, 0, INT32_MAX);
            pane->SetPosition(CPoint(int(start), pane->GetStrip()));
        }
    copy.Forget();
    CommitEdit();
}
