// Which of the two base strips a transition starts from.
#include "project/FrelDoc.h"
#include "project/Pane.h"

namespace {
constexpr int kStripVa = 0, kStripVb = 2;
}

BOOL CFrelDoc::IsTransitionAToB(const CPane* transition) const
{
    if (!transition) return TRUE;
    const int s = transition->GetStart();
    const int e = int(int64_t(s) + transition->GetLength());
    const CPane* a = nullptr;
    const CPane* b = nullptr;
    // A later match replaces an earlier one. A clip only in the bin keeps the place
    // it had on the timeline and is not beside the transition.
    for (const CPane* pane : m_video) {
        if (!pane->IsVisible()) continue;
        if (pane->Contains(CPoint(s, kStripVa)) || pane->Contains(CPoint(e, kStripVa)))
            a = pane;
        else if (pane->Contains(CPoint(s, kStripVb)) || pane->Contains(CPoint(e, kStripVb)))
            b = pane;
    }
    if (a) return !b || a->GetStart() < b->GetStart();
    return !b;
}
