/*
 * Blending of two pictures through an owned transition, with the editing, trimming and saving of
 * the clip that holds it. Render takes the two pictures from its caller, while GetFrame supplies
 * sample pictures itself; both give black outside the clip and pass the clip length and the
 * transition's parameters to the same CTransition::Render. Tune edits a copy of the transition,
 * and Trim hands the dialog the two clips found at this clip's start.
 */
#include "project/PaneTransition.h"

#include <algorithm>

#include "media/Image.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MessageBox.h"
#include "project/FrelDoc.h"
#include "project/PanePict.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"
#include "transitions/TransitionTool.h"

IMPLEMENT_SERIAL(CPaneTransition, CPaneVideo, VERSIONABLE_SCHEMA | 3)

namespace {
constexpr UINT kIdsTransition = 99;
constexpr UINT kIdsNoTrimming = 100;
constexpr int kTransitionInfoTemplate = 296;
constexpr COLORREF kTransitionBodyColor = RGB(128, 128, 192);
int g_nDefaultTransitionLength = 10;
}

void SetDefaultTransitionLength(int frames) { g_nDefaultTransitionLength = std::max(frames, 1); }

int GetDefaultTransitionLength() { return g_nDefaultTransitionLength; }

CPaneTransition::CPaneTransition(const CTransition& transition, int rate) : m_transition(transition)
{
    m_nRate = rate;
    SetLength(GetDefaultTransitionLength());
    m_strAlias = transition.GetAlias().empty() ? transition.GetToolName() : transition.GetAlias();
}

void CPaneTransition::Render(double t, CImage* from, CImage* to, CImage* out, BOOL)
{
    if (!out) return;
    // The range check uses the whole frame number, but the transition below gets the unrounded
    // time.
    if (!IsFrameValid(PictureClipFrame(t))) {
        out->Clear();
        return;
    }
    m_transition.Render(from, to, GetLength(), t, m_transition.m_params, out);
}

void CPaneTransition::GetFrame(double t, CImage* out, BOOL)
{
    if (!out) return;
    DetachPlanes(out);
    if (!IsFrameValid(PictureClipFrame(t))) {
        out->Clear();
        return;
    }
    const CSize size(out->GetSafeWidth(), out->GetSafeHeight());
    if (size.cx <= 0 || size.cy <= 0) return;
    // Both samples are made at the size of the output picture, so the two inputs and the result
    // agree.
    CImage a(CImage(kSampleBitmapA), size);
    CImage b(CImage(kSampleBitmapB), size);
    // The time passed is fixed at half the length, frame 5 of 10; t only decides whether the
    // picture is black.
    m_transition.Render(&a, &b, GetLength(), double(GetLength() / 2), m_transition.m_params, out);
}

BOOL CPaneTransition::Tune(CFrelDoc* doc)
{
    // The request points at this local copy, so it is valid only during the dialog call, and
    // cancelling leaves m_transition unchanged.
    CTransition working(m_transition);
    TransitionOptionsRequest request;
    request.doc = doc;
    request.aToB = doc ? doc->IsTransitionAToB(this) : TRUE;
    request.transition = &working;
    request.start = m_nStart;
    request.length = GetLength();
    if (!GetProjectServices().dialogs->RunTransitionOptions(request)) return FALSE;
    m_transition = working;
    return TRUE;
}

BOOL CPaneTransition::Trim(CFrelDoc* doc)
{
    CPane* first = nullptr;
    CPane* second = nullptr;
    // Without a document both pointers stay null and the call ends in the same message as when
    // fewer than two clips are found.
    if (doc) doc->FindBaseClipsAt(CPoint(m_nStart, 0), &first, &second);
    if (!first || !second) {
        AfxMessageBox(LoadString(kIdsNoTrimming));
        return FALSE;
    }
    // The clip that starts earlier is the one being left. With equal starts the order from
    // FindBaseClipsAt is kept.
    const bool firstStartsFirst = first->GetStart() <= second->GetStart();
    TrimmingRequest request;
    request.transition = this;
    request.initialClip = firstStartsFirst ? first : second;
    request.endClip = firstStartsFirst ? second : first;
    request.start = m_nStart;
    request.length = GetLength();
    request.endInPoint = request.endClip->GetInPoint();
    // The last frame is inclusive: start 100 with length 10 gives 109.
    request.lastFrame = m_nStart + GetLength() - 1;
    return GetProjectServices().dialogs->RunTrimming(request);
}

void CPaneTransition::ShowInfo(CFrelDoc* doc)
{
    GetProjectServices().dialogs->RunClipInfo(kTransitionInfoTemplate, this, doc);
}

CString CPaneTransition::GetTypeName() const { return LoadString(kIdsTransition); }

void CPaneTransition::DrawOnStrip(const StripDrawContext& ctx)
{
    // The body is filled first, since the base class draws its marks over it.
    DrawBody(ctx, kTransitionBodyColor);
    CPaneVideo::DrawOnStrip(ctx);
}

void CPaneTransition::Serialize(CArchive& ar)
{
    // The base data comes before the transition, and loading relies on that same order.
    CPaneVideo::Serialize(ar);
    m_transition.Serialize(ar);
}
