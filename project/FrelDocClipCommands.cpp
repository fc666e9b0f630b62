// The commands that open a selected clip's own dialogs (trimming, path,
// transparency, filters) and the output commands.
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"
#include "project/FrelDoc.h"
#include "project/PaneTransition.h"
#include "project/PaneVideo.h"
#include "project/services/ProjectServices.h"

namespace {
// Ties each command id to a handler and, for nearly all of them, an enabling rule that looks at
// the current selection or project length. The clip dialogs run on the first selected clip and
// commit an edit only when the dialog reports a change. Trimming takes a longer path: a transition
// has the whole project serialized to memory first, so that a cancelled dialog can be undone by
// loading it back.
constexpr UINT kCmdTrimming = 32785;
constexpr UINT kCmdPath = 32786;
constexpr UINT kCmdTransparency = 32787;
constexpr UINT kCmdFilter = 32791;
constexpr UINT kCmdMakeMovie = 32844;
constexpr UINT kCmdFileSequence = 32858;
constexpr UINT kCmdMovieFromSelection = 32859;
constexpr UINT kCmdSequenceFromSelection = 32861;
constexpr UINT kCmdExportFrame = 32876;
constexpr UINT kMemoryGrowth = 1024;
constexpr UINT kArchiveBuffer = 4096;
}

void CFrelDoc::RegisterClipCommands()
{
    // One picture clip selected, not a transition on strip Tr.
    const auto oneVideoOffTr = [this](CCmdUI& ui) {
        CPane* pane = GetFirstSelectedClip();
        ui.Enable(IsSingleVideoSelected() && pane && pane->GetStrip() != kTransitionStrip);
    };
    // The handler checks the selection again for itself, and CommitEdit runs only if the edit
    // method returned TRUE, so a cancelled dialog records nothing.
    const auto editVideo = [this](BOOL (CPaneVideo::*edit)(CFrelDoc*)) {
        auto* clip = dynamic_cast<CPaneVideo*>(GetFirstSelectedClip());
        if (GetSelectedCount() == 1 && clip && (clip->*edit)(this)) CommitEdit();
    };
    AddCommand(kCmdTrimming, [this] { TrimSelectedClip(); }, [this](CCmdUI& ui) {
        CPane* pane = GetFirstSelectedClip();
        // The count is tested first: pane is dereferenced only when exactly one clip is selected.
        ui.Enable(GetSelectedCount() == 1 && pane->CanTrim() && !pane->GetGroup());
    });
    AddCommand(kCmdPath, [editVideo] { editVideo(&CPaneVideo::EditPath); }, oneVideoOffTr);
    AddCommand(kCmdFilter, [editVideo] { editVideo(&CPaneVideo::EditFilters); }, oneVideoOffTr);
    AddCommand(kCmdTransparency, [editVideo] { editVideo(&CPaneVideo::EditTransparency); }, [this](CCmdUI& ui) {
        CPane* pane = GetFirstSelectedClip();
        ui.Enable(GetSelectedCount() == 1 && pane->HasPicture());
    });

    const auto notEmpty = [this](CCmdUI& ui) { ui.Enable(GetDuration() != 0); };
    const auto timeSelection = [this](CCmdUI& ui) { ui.Enable(m_nSelEnd != m_nSelStart); };
    AddCommand(kCmdMakeMovie, [this] { OnFileMovie(); }, notEmpty);
    AddCommand(kCmdFileSequence, [this] { OnFileSequence(); }, notEmpty);
    AddCommand(kCmdMovieFromSelection, [this] { OnFileMovieFromSelection(); }, timeSelection);
    AddCommand(kCmdSequenceFromSelection, [this] { OnFileSequenceFromSelection(); }, timeSelection);
    AddCommand(kCmdExportFrame, [this] { OnExportFrame(); });
}

void CFrelDoc::TrimSelectedClip()
{
    auto* clip = dynamic_cast<CPaneVideo*>(GetFirstSelectedClip());
    if (GetSelectedCount() != 1 || !clip) return;
    // A transition's trimming moves its neighbours while it runs: Cancel puts the
    // whole project back.
    const BOOL transition = dynamic_cast<CPaneTransition*>(clip) != nullptr;
    // Stays empty for an ordinary clip; only a transition fills it.
    CMemFile backup(kMemoryGrowth);
    if (transition) {
        CArchive ar(&backup, CArchive::store, kArchiveBuffer);
        Serialize(ar);
        // Closing flushes what the archive still buffers, so the backup is complete before Trim
        // can change anything.
        ar.Close();
    }
    if (clip->Trim(this)) {
        TrimToNeighbours(clip);
        return;
    }
    // From here on the dialog was cancelled; without a transition there is no backup to load.
    if (!transition) return;
    try {
        // Storing left the file position at the end, so reading has to start from the beginning
        // again.
        backup.SeekToBegin();
        CArchive ar(&backup, CArchive::load, kArchiveBuffer);
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        // Reading is all or nothing: the project stays as the dialog left it.
        const CString text = e->GetErrorMessage();
        e->Delete();
        AfxMessageBox("Cannot restore the project: " + text, MB_OK | MB_ICONEXCLAMATION);
    }
    UpdateAllViews(nullptr, kHintAll);
}
