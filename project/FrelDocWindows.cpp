// The document's windows: its views found by their classes, the project and
// construction windows made when missing, shown, hidden and placed, and the
// strips scaled to show the whole project.
#include <algorithm>
#include <climits>
#include <optional>

#include "platform/framework/View.h"
#include "project/FrelDoc.h"
#include "project/WindowPlacement.h"
#include "project/services/ProjectServices.h"

// Returns the first view of the class or of one derived from it, and null for a null class or when
// no such view is open. Callers use null as the sign that the window must be made.
CView* CFrelDoc::FindView(const CRuntimeClass* cls) const
{
    if (!cls) return nullptr;
    for (CView* view : GetViews())
        if (view->IsKindOf(cls)) return view;
    return nullptr;
}

CView* CFrelDoc::GetStripsView(BOOL video) const
{
    IMainFrameServices& frame = *GetProjectServices().mainFrame;
    return FindView(frame.GetViewClass(video ? ProjectView::VideoStrips : ProjectView::SoundStrips));
}

// The class is looked up a second time because a frame made just before brings a view that the
// first search could not see. The bin is rebuilt and the views updated even when the window was
// already there.
void CFrelDoc::EnsureProjectFrame()
{
    IMainFrameServices& frame = *GetProjectServices().mainFrame;
    const CRuntimeClass* binClass = frame.GetViewClass(ProjectView::ClipBin);
    if (!FindView(binClass)) frame.CreateProjectFrame(this);
    if (CView* bin = FindView(binClass)) frame.RebuildClipBin(bin);
    UpdateAllViews(nullptr, kHintOpened);
    frame.RefreshNavigator(TRUE);
}

void CFrelDoc::EnsureConstructionFrame()
{
    IMainFrameServices& frame = *GetProjectServices().mainFrame;
    // The sound strips view stands for the whole construction window.
    if (!FindView(frame.GetViewClass(ProjectView::SoundStrips))) frame.CreateConstructionFrame(this);
}

namespace {
constexpr UINT kCmdConstruction = 32780;
constexpr UINT kCmdNavigate = 32816;
constexpr UINT kCmdProjectWindow = 32829;
constexpr UINT kCmdPreview = 32830;
constexpr UINT kCmdPreviewTimeSelection = 32855;
constexpr UINT kCmdPreviewSelected = 32857;
constexpr UINT kCmdRefreshScroll = 32915;

// A stored child frame placement, clamped to the screen; none when unusable.
std::optional<CRect> StoredPlacement(const CString& section, CSize screen, BOOL* visible)
{
    CApplicationState& app = *GetProjectServices().app;
    // -1 stands for a setting that was never stored, and a window without a stored VISIBLE counts
    // as hidden. The flag is set even when no rectangle comes back.
    const int x = app.GetSettingInt(section, "X", -1), y = app.GetSettingInt(section, "Y", -1);
    const int width = app.GetSettingInt(section, "WIDTH", -1), height = app.GetSettingInt(section, "HEIGHT", -1);
    *visible = app.GetSettingInt(section, "VISIBLE", 0) != 0;
    return MoveClampedRect(x, y, width, height, screen.cx, screen.cy, CSize(1, 1));
}
}

void CFrelDoc::RegisterWindowCommands()
{
    // The local lambdas are copied into the commands, since the commands run long after this
    // method has returned; capturing them by reference would leave them dangling.
    const auto toggle = [this](ProjectView kind) {
        IMainFrameServices& frame = *GetProjectServices().mainFrame;
        CView* view = FindView(frame.GetViewClass(kind));
        // A missing window is made and the command ends there; going on to the toggle could hide
        // it again at once.
        if (!view) {
            if (kind == ProjectView::ClipBin) EnsureProjectFrame();
            else EnsureConstructionFrame();
            return;
        }
        frame.ShowFrame(view, !frame.IsFrameVisible(view));
    };
    const auto checkShown = [this](ProjectView kind) {
        return [this, kind](CCmdUI& ui) {
            IMainFrameServices& frame = *GetProjectServices().mainFrame;
            CView* view = FindView(frame.GetViewClass(kind));
            // Enabled even without a window, because the command then makes it.
            ui.Enable(TRUE);
            ui.SetCheck(view && frame.IsFrameVisible(view) ? 1 : 0);
        };
    };
    AddCommand(kCmdProjectWindow, [toggle] { toggle(ProjectView::ClipBin); }, checkShown(ProjectView::ClipBin));
    // The sound strips view stands for the construction window.
    AddCommand(kCmdConstruction, [toggle] { toggle(ProjectView::SoundStrips); }, checkShown(ProjectView::SoundStrips));
    AddCommand(kCmdRefreshScroll, [this] {
        RestoreWindowLayout();
        GetProjectServices().mainFrame->NudgeClientArea();
    });
    AddCommand(kCmdNavigate, [this] { Navigate(); }, [this](CCmdUI& ui) { ui.Enable(GetClipCount() > 0); });
    AddCommand(kCmdPreviewSelected, [] {
        IMainFrameServices& frame = *GetProjectServices().mainFrame;
        CSize size;
        // The size itself is not used: the call only tells whether there is a preview, which must
        // be opened before the time selection is sent to it.
        if (!frame.GetPreviewSize(size)) frame.SendCommand(kCmdPreview, FALSE);
        frame.SendCommand(kCmdPreviewTimeSelection, TRUE);
    });
}

// Picks the smallest whole number of frames per cell that makes the project narrower than the
// strips view. With 30 cells of 10 frames, 40 pixels each, and a view 800 wide, `whole` is 12000
// and the scale becomes 12800 / 800 = 16; the 300 frames then take 750 pixels.
void CFrelDoc::Navigate()
{
    IMainFrameServices& frame = *GetProjectServices().mainFrame;
    const int64_t w = frame.GetClientWidth(GetStripsView(TRUE));
    // Also guards the division below.
    if (w <= 0) return;
    // The old scale must be saved before it is overwritten two lines on.
    m_nSavedFramesPerCell = m_nFramesPerCell;
    const int64_t whole = int64_t(GetCellCount()) * m_nFramesPerCell * m_nCellWidth;
    m_nFramesPerCell = int(std::clamp<int64_t>((whole + w) / w, 1, INT_MAX));
    SetScrollPos(0);
    UpdateAllViews(nullptr, kHintRedraw);
    frame.RefreshNavigator(TRUE);
    RecordChange();
    frame.RefreshPreview();
}

// Uses the stored places when this is the only document and both can be used; otherwise both
// windows share the place the construction window has now. Without both views nothing moves.
void CFrelDoc::RestoreWindowLayout()
{
    const ProjectServices& services = GetProjectServices();
    IMainFrameServices& frame = *services.mainFrame;
    CView* bin = FindView(frame.GetViewClass(ProjectView::ClipBin));
    CView* strips = FindView(frame.GetViewClass(ProjectView::SoundStrips));
    if (!bin || !strips) return;
    if (services.app->HasSingleDocument(this) && services.app->GetSettingInt("CONSTRUCTION", "X", -1) != -1) {
        BOOL stripsShown = FALSE, binShown = FALSE;
        const CSize screen = frame.GetScreenSize();
        const std::optional<CRect> construction = StoredPlacement("CONSTRUCTION", screen, &stripsShown);
        const std::optional<CRect> project = StoredPlacement("PROJECT", screen, &binShown);
        // Both or neither: one stored place beside a default one could leave the windows covering
        // each other.
        if (construction && project) {
            frame.MoveFrame(strips, *construction);
            frame.ShowFrame(strips, stripsShown);
            frame.MoveFrame(bin, *project);
            frame.ShowFrame(bin, binShown);
            return;
        }
    }
    // The project window takes the left quarter of the construction window's place.
    CRect area;
    if (!frame.GetFrameRect(strips, area)) return;
    // An area from 100 to 900 gives the project window 100 to 300 and the strips 300 to 900. The
    // remainder of the division goes to the strips.
    const int width = area.Width() / 4;
    frame.MoveFrame(bin, CRect(area.left, area.top, area.left + width, area.bottom));
    frame.MoveFrame(strips, CRect(area.left + width, area.top, area.right, area.bottom));
}
