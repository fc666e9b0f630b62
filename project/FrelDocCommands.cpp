// The document's editing, selection and view commands: their enabling rules and
// handlers. Commands whose clip or dialog is not built have no entry and stay
// disabled.
#include <algorithm>
#include <cstdlib>

#include "project/ComparePanes.h"
#include "project/FrelDoc.h"
#include "project/Pane.h"
#include "project/services/ProjectServices.h"

namespace {
// Registers the editing, selection and view commands and implements the handlers that are short
// enough to sit beside them. A command's enabling rule reads the same document state that its
// handler changes, so check marks and disabled entries follow without extra bookkeeping. Handlers
// that alter the selection or the display mode update the clips first, then redraw the views,
// record the change and refresh the preview. Navigation goes through ScrollToTime, which turns a
// frame into a scroll position in cells.
constexpr UINT kCmdGeneral = 32772;
constexpr UINT kCmdAddStrip = 32773;
constexpr UINT kCmdRemoveStrip = 32774;
constexpr UINT kCmdAlias = 32782;
constexpr UINT kCmdTune = 32784;
constexpr UINT kCmdSplit = 32788;
constexpr UINT kCmdInfo = 32792;
constexpr UINT kCmdSplitTimeSelection = 32832;
constexpr UINT kCmdRefreshPreview = 32835;
constexpr UINT kCmdSelectAll = 32836;
constexpr UINT kCmdSelectToEnd = 32837;
constexpr UINT kCmdSelectNone = 32838;
constexpr UINT kCmdFindHole = 32839;
constexpr UINT kCmdDeleteHole = 32840;
constexpr UINT kCmdNothing = 32845;
constexpr UINT kCmdFirstDisplayMode = 32852;  // .. 32854
constexpr UINT kCmdPresets = 32862;
constexpr UINT kCmdZoom = 32863;
constexpr UINT kCmdGroup = 32872;
constexpr UINT kCmdUngroup = 32873;
constexpr UINT kCmdGoToSelected = 32875;
constexpr UINT kCmdLink = 32911;
constexpr UINT kCmdUnlink = 32912;
constexpr UINT kCmdMarkIn = 32917;
constexpr UINT kCmdMarkOut = 32918;
constexpr UINT kCmdSplitAtMark = 32919;
constexpr UINT kCmdGoToPreviewMark = 32934;
constexpr UINT kCmdNextUnits = 32936;
// Zooming out by steps stops at "1 min"; the longer units come from the menu only.
constexpr int kLastZoomUnit = 10;
}

void CFrelDoc::RegisterEditingCommands()
{
    const auto oneSelected = [this](CCmdUI& ui) { ui.Enable(GetSelectedCount() == 1); };
    const auto anySelected = [this](CCmdUI& ui) { ui.Enable(GetSelectedCount() > 0); };
    const auto onTimeline = [this](CCmdUI& ui) { ui.Enable(HasTimelineClips()); };
    const auto hasClips = [this](CCmdUI& ui) { ui.Enable(GetClipCount() > 0); };

    AddCommand(kCmdAddStrip, [this] { AddStrip(); });
    AddCommand(kCmdGeneral, [this] { OnGeneralProperties(); });
    AddCommand(kCmdPresets, [this] { OnPresets(); });
    AddCommand(kCmdRemoveStrip, [this] { RemoveStrip(); }, [this](CCmdUI& ui) { ui.Enable(CanRemoveStrip()); });
    AddCommand(kCmdAlias, [this] {
        CPane* pane = GetFirstSelectedClip();
        // The count check comes first, so pane is used only when one clip is really selected.
        if (GetSelectedCount() != 1 || !pane->EditAlias()) return;
        RecordChange();
        GetProjectServices().mainFrame->RefreshPreview();
    }, oneSelected);
    AddCommand(kCmdTune, [this] { TuneSelectedClip(); }, oneSelected);
    AddCommand(kCmdInfo, [this] {
        // Loops over a copy of each list, so the iteration stays valid even if ShowInfo, which is
        // given the document, adds or removes clips.
        for (const auto* side : {&m_video, &m_sound})
            for (CPane* pane : std::vector<CPane*>(*side))
                if (IsPaneSelected(pane)) pane->ShowInfo(this);
    }, anySelected);
    // Only arms the mode and splits nothing itself; CancelClickModes disarms it.
    AddCommand(kCmdSplit, [this] { m_bSplitMode = TRUE; }, [this](CCmdUI& ui) {
        ui.Enable(TRUE);
        ui.SetCheck(m_bSplitMode ? 1 : 0);
    });
    AddCommand(kCmdSplitTimeSelection, [this] { SplitAtTimeSelection(); }, onTimeline);
    // The lambdas capture id by value, so each of the four entries keeps its own number: the third
    // one is checked when m_nTimeUnits is 2.
    for (UINT id = kCmdFirstTimeUnits; id < kCmdFirstTimeUnits + 4; ++id)
        AddCommand(id, [this, id] { SetTimeUnits(int(id)); }, [this, id](CCmdUI& ui) {
            ui.Enable(TRUE);
            ui.SetCheck(m_nTimeUnits == int(id - kCmdFirstTimeUnits));
        });
    for (UINT id = kCmdFirstRulerUnit; id < kCmdFirstRulerUnit + kRulerUnitCount; ++id)
        AddCommand(id, [this, id] { SetRulerUnit(int(id)); }, [this, id](CCmdUI& ui) {
            ui.Enable(TRUE);
            ui.SetCheck(m_nRulerUnit == int(id - kCmdFirstRulerUnit));
        });
    // Setting the current time to the frame it already has is what makes the preview refresh.
    AddCommand(kCmdRefreshPreview, [this] { SetCurrentTime(m_nCurrentFrame); }, hasClips);
    AddCommand(kCmdSelectAll, [this] { SelectVisible(TRUE); }, [this](CCmdUI& ui) {
        ui.Enable(HasVisibleClip([](const CPane* p) { return !IsPaneSelected(p); }));
    });
    AddCommand(kCmdSelectNone, [this] { SelectVisible(FALSE); }, [this](CCmdUI& ui) {
        ui.Enable(HasVisibleClip([](const CPane* p) { return IsPaneSelected(p); }));
    });
    AddCommand(kCmdSelectToEnd, [this] { SelectToEnd(); }, [this](CCmdUI& ui) {
        ui.Enable(HasVisibleClip([](const CPane* p) { return IsPaneSelected(p); }));
    });
    AddCommand(kCmdFindHole, [this] { FindHole(); }, onTimeline);
    AddCommand(kCmdDeleteHole, [this] { DeleteHole(); }, [this](CCmdUI& ui) { ui.Enable(HasHole()); });
    AddCommand(kCmdNothing, [] {});
    for (UINT id = kCmdFirstDisplayMode; id < kCmdFirstDisplayMode + 3; ++id)
        AddCommand(id, [this, id] { SetDisplayMode(int(id - kCmdFirstDisplayMode)); }, [this, id](CCmdUI& ui) {
            ui.Enable(TRUE);
            ui.SetCheck(m_nDisplayMode == int(id - kCmdFirstDisplayMode));
        });
    // The entry is disabled while the mode is on, so the menu can only switch it on;
    // CancelClickModes switches it off.
    AddCommand(kCmdZoom, [this] { m_bZoomMode = !m_bZoomMode; }, [this](CCmdUI& ui) { ui.Enable(!m_bZoomMode); });
    AddCommand(kCmdGroup, [this] { GroupSelection(); }, [this](CCmdUI& ui) { ui.Enable(CanGroup()); });
    AddCommand(kCmdUngroup, [this] { UngroupSelection(); }, [this](CCmdUI& ui) { ui.Enable(CanUngroup()); });
    AddCommand(kCmdLink, [this] { LinkSelection(); }, [this](CCmdUI& ui) { ui.Enable(CanLink()); });
    // Links are undone by the same routine as groups; only the enabling rule differs.
    AddCommand(kCmdUnlink, [this] { UngroupSelection(); }, [this](CCmdUI& ui) { ui.Enable(IsSelectionLinked()); });
    AddCommand(kCmdGoToSelected, [this] {
        if (CPane* pane = GetFirstSelectedClip()) GoTo(pane->GetStart());
    }, anySelected);
    AddCommand(kCmdGoToPreviewMark, [this] { GoTo(m_nCurrentFrame); });
    AddCommand(kCmdMarkIn, [this] { MarkIn(); }, oneSelected);
    AddCommand(kCmdMarkOut, [this] { MarkOut(); }, oneSelected);
    AddCommand(kCmdSplitAtMark, [this] {
        CPane* first = GetFirstSelectedClip();
        if (!first) return;
        // The clip's own list decides the side, since the insert point's strip number alone does
        // not tell picture from sound.
        const BOOL video = std::find(m_video.begin(), m_video.end(), first) != m_video.end();
        SplitClipAt(CPoint(m_nInsertFrame, m_nInsertStrip), video);
    }, anySelected);
    AddCommand(kCmdNextUnits, [this] {
        // Cycles through 0, 1, 2, 3 and back to 0; a value above 3 also returns to 0.
        m_nTimeUnits = m_nTimeUnits >= 3 ? 0 : m_nTimeUnits + 1;
        UpdateAllViews(nullptr, kHintAll);
        SetCurrentTime(m_nCurrentFrame);
    });
}

BOOL CFrelDoc::HasTimelineClips() const
{
    return HasVisibleClip([](const CPane*) { return true; });
}

void CFrelDoc::SelectVisible(BOOL select)
{
    // Hidden clips are skipped and keep whatever selection state they have.
    for (const auto* side : {&m_video, &m_sound})
        for (CPane* pane : *side)
            if (pane->IsVisible()) pane->SetSelected(select);
    RecordSelectionChange();
}

void CFrelDoc::RecordSelectionChange()
{
    UpdateAllViews(nullptr, kHintRedraw);
    GetProjectServices().mainFrame->RefreshNavigator(TRUE);
    RecordChange();
    GetProjectServices().mainFrame->RefreshPreview();
}

void CFrelDoc::SelectToEnd()
{
    // Collects both sides into one list, so that "to the end" runs across picture and sound clips
    // together.
    std::vector<CPane*> clips;
    for (const auto* side : {&m_video, &m_sound})
        for (CPane* pane : *side)
            if (pane->IsVisible()) clips.push_back(pane);
    // qsort hands the comparison function pointers to the CPane* elements, not the clips
    // themselves. An empty vector is skipped because its data() may be null.
    if (!clips.empty()) std::qsort(clips.data(), clips.size(), sizeof(CPane*), ComparePanesByPosition);
    BOOL reached = FALSE;
    // With the sorted clips A, B, C, D and only B selected, A is left unselected and B, C and D
    // end up selected. If nothing is selected, nothing becomes selected.
    for (CPane* pane : clips) {
        // Must be read before the next line clears the flag, or the starting clip would never be
        // found.
        if (IsPaneSelected(pane)) reached = TRUE;
        pane->SetSelected(FALSE);
        if (reached) pane->SetSelected(TRUE);
    }
    RecordSelectionChange();
}

void CFrelDoc::SetDisplayMode(int mode)
{
    if (mode == m_nDisplayMode) return;
    m_nDisplayMode = mode;
    // Hidden clips get the mode too, so they match when they are shown later.
    for (const auto* side : {&m_video, &m_sound})
        for (CPane* pane : *side) pane->m_nDisplayMode = mode;
    UpdateAllViews(nullptr, kHintRedraw);
    RecordChange();
    GetProjectServices().mainFrame->RefreshPreview();
}

void CFrelDoc::ScrollToTime(int frame)
{
    // A positive saved value is a zoom to return to, and -1 marks that there is none. It is
    // restored before the division below, which depends on it.
    if (m_nSavedFramesPerCell > 0) {
        m_nFramesPerCell = m_nSavedFramesPerCell;
        m_nSavedFramesPerCell = -1;
    }
    // The scroll position counts cells, not frames: frame 250 at 10 frames per cell gives 25. The
    // inner max prevents a division by zero, the outer one a negative position.
    SetScrollPos(std::max(0, frame / std::max(m_nFramesPerCell, 1)));
}

void CFrelDoc::GoTo(int frame)
{
    ScrollToTime(frame);
    UpdateAllViews(nullptr, kHintRedraw);
    GetProjectServices().mainFrame->RefreshNavigator(TRUE);
}

void CFrelDoc::ZoomStep(BOOL in)
{
    // Zooming in lowers the unit index and stops at 0; zooming out raises it, so 9 becomes 10 and
    // 10 stays 10.
    const int unit = in ? std::max(m_nRulerUnit - 1, 0) : std::min(m_nRulerUnit + 1, kLastZoomUnit);
    // SetRulerUnit expects a menu command id, not an index, hence the base.
    SetRulerUnit(kCmdFirstRulerUnit + unit);
}

void CFrelDoc::CancelClickModes() { m_bZoomMode = m_bSplitMode = FALSE; }

void CFrelDoc::TuneSelectedClip()
{
    CPane* pane = GetFirstSelectedClip();
    // If Tune returns FALSE the clip is left alone; otherwise its new extent has to be fitted
    // between its neighbours.
    if (GetSelectedCount() != 1 || !pane->Tune(this)) return;
    TrimToNeighbours(pane);
}
bool CFrelDoc::IsPaneVisible(const CPane* pane) { return pane->IsVisible(); }
