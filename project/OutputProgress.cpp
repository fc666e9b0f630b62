/*
 * Runs the progress display of one output, reaching the dialog, strip views and navigator through
 * the project services. The constructor opens and resets them, and the destructor closes them even
 * when an exception ends the output. In between, Show updates the figures and the time estimate,
 * while Step moves the marks and lets messages through.
 */
#include "project/OutputProgress.h"

#include <algorithm>

#include "media/TimeRemaining.h"
#include "project/FrelDoc.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

namespace {
constexpr DWORD kRedrawMs = 5000;

CString CountText(UINT id, int64_t done, int64_t remaining)
{
    return FormatString(LoadString(id).c_str(), int(done), int(remaining));
}
}

COutputProgress::COutputProgress(CFrelDoc* doc, int start, UINT textId, int64_t done, int64_t remaining,
                                 BOOL lockWindows)
    : m_pDoc(doc), m_nStart(start), m_nTextId(textId), m_bLockWindows(lockWindows)
{
    const ProjectServices& s = GetProjectServices();
    s.processing->Create();
    s.processing->SetRange(0, 100);
    s.processing->SetStep(1);
    s.processing->SetText(CountText(textId, done, remaining));
    s.stripProgress->ResetProgressLine(TRUE);
    s.stripProgress->ResetProgressLine(FALSE);
    // Remembered so that the destructor undoes just what was started, even if the navigator is
    // shown or hidden meanwhile.
    m_bNavigator = s.navigatorProgress->IsVisible();
    if (m_bNavigator) s.navigatorProgress->StartProgress(start);
    if (lockWindows) {
        if (m_bNavigator) s.navigatorProgress->Enable(FALSE);
        s.mainFrame->EnablePreview(FALSE);
    }
    // Taken last, so the time spent opening the windows does not count in the estimate.
    m_nStartTicks = m_nLastRefresh = s.clock->GetTickCount();
}

COutputProgress::~COutputProgress()
{
    const ProjectServices& s = GetProjectServices();
    s.processing->Destroy();
    s.stripProgress->HideProgressLine(TRUE);
    s.stripProgress->HideProgressLine(FALSE);
    if (m_bNavigator) s.navigatorProgress->ClearProgress();
    if (m_bLockWindows) {
        if (m_bNavigator) s.navigatorProgress->Enable(TRUE);
        s.mainFrame->EnablePreview(TRUE);
    }
}

void COutputProgress::Show(int64_t position, int64_t done, int64_t remaining, int f, int end)
{
    const ProjectServices& s = GetProjectServices();
    s.processing->SetPos(int(std::clamp<int64_t>(position, 0, 100)));
    // The unsigned 32-bit difference stays right when the tick counter wraps: from 0xFFFFFF00 to
    // 0x100 is 512 ms.
    const int64_t elapsed = int64_t(DWORD(s.clock->GetTickCount() - m_nStartTicks));
    const int64_t left = int64_t(end) - f;
    // Assumes the remaining frames take as long as those done: 10000 ms for 100 frames with 300
    // left gives 30000 ms. The minimum of 1 avoids dividing by zero at the first frame.
    const int64_t ms = elapsed * left / std::max<int64_t>(1, int64_t(f) - m_nStart);
    s.processing->SetText(CountText(m_nTextId, done, std::max<int64_t>(0, remaining)) + "\r\n" +
                          FormatTimeRemaining(DWORD(std::min<int64_t>(ms, 0xFFFFFFFF))));
}

BOOL COutputProgress::Step(int f)
{
    const ProjectServices& s = GetProjectServices();
    // The scroll position counts cells, so it is turned into frames first: at scroll 10 with 5
    // frames per cell, frame 80 lies 30 frames from the left edge.
    const int x = m_pDoc->FramesToPixels(f - m_pDoc->GetScrollPos() * m_pDoc->GetFramesPerCell());
    s.stripProgress->SetProgressLine(TRUE, x);
    s.stripProgress->SetProgressLine(FALSE, x);
    if (m_bNavigator) s.navigatorProgress->SetProgress(f);
    const DWORD now = s.clock->GetTickCount();
    if (now - m_nLastRefresh > kRedrawMs) {
        m_pDoc->UpdateAllViews(nullptr, kHintRedraw);
        m_nLastRefresh = now;
    }
    return m_pDoc->PumpMessages();
}
