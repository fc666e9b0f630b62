// The document's windows: its views found by their classes, and the project and
// construction windows made when missing.
#include "platform/framework/View.h"
#include "project/FrelDoc.h"
#include "project/services/ProjectServices.h"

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
