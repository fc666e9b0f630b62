// Putting new clips on the timeline: by hand at the insert point, or one after
// another with the overlap and transition of the insert preferences.
#include <algorithm>
#include <memory>

#include "platform/framework/FileException.h"
#include "platform/framework/MessageBox.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/PaneTransition.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

namespace {
// Adds clips to the document and gives them a place on the timeline. The two Place methods add the
// clip first and look for its place afterwards, either at the insert point or, with auto insert,
// at the end of what is there. AddSoundForMovie runs both for a movie and links the halves, while
// InsertTransitionAtPoint checks the place before adding. All successful placements end in
// ShowPlacedClip.
constexpr UINT kIdsCannotInsertAuto = 11;
constexpr UINT kIdsCannotInsertClip = 110;
constexpr UINT kIdsCannotInsertTransition = 123;
}

void CFrelDoc::SetInsertPoint(int frame, int strip, BOOL video)
{
    m_nInsertFrame = frame;
    m_nInsertStrip = strip;
    m_bInsertVideo = video ? TRUE : FALSE;
}

// The found hole and the preview range describe the timeline as it was before this clip, so both
// are forgotten here.
void CFrelDoc::ShowPlacedClip(CPane* pane, const CPoint& at)
{
    pane->SetPosition(at);
    pane->SetVisible(TRUE);
    m_nHoleStart = m_nHoleEnd = kNoFrame;
    m_nPreviewStart = m_nPreviewEnd = kNoFrame;
}

BOOL CFrelDoc::PlaceVideoClip(CPane* pane)
{
    // The clip belongs to the document from here on. A FALSE result means only that it was not
    // placed, and the caller must not delete it.
    AddVideoClip(pane);
    const InsertPreferences& prefs = GetProjectServices().app->m_insertPreferences;
    if (!prefs.useAutoInsert) {
        // With no insert point the clip is added without a place on the timeline, which counts as
        // success.
        if (m_nInsertStrip == kNoInsert) return TRUE;
        const CPoint at(m_nInsertFrame, m_nInsertStrip);
        if (!CanPlaceVideoClip(pane, at)) {
            AfxMessageBox(LoadString(kIdsCannotInsertClip));
            return FALSE;
        }
        ShowPlacedClip(pane, at);
    } else {
        const int overlap = std::max(prefs.autoInsertOverlap, 0);
        // GetVideoEnd also gives the strip of the last-ending clip. The new clip is already in
        // m_video, so a size of 1 below means that it is the first.
        int endStrip = 0;
        const int end = GetVideoEnd(&endStrip);
        // With the video ending at 100 and an overlap of 10 the clip starts at 90; an overlap
        // longer than the video gives 0 instead of a negative frame.
        const int x = std::max(0, end - overlap);
        // Clips alternate between A and B, whichever strip the last-ending one took.
        const int strip = m_video.size() == 1 ? endStrip : (endStrip == 0 ? 2 : 0);
        if (!CanPlaceVideoClip(pane, CPoint(x, strip))) {
            AfxMessageBox(LoadString(kIdsCannotInsertAuto));
            return FALSE;
        }
        ShowPlacedClip(pane, CPoint(x, strip));
        const CTransition* custom = GetProjectServices().app->GetAutoInsertTransition();
        // At x = 0 nothing comes before the new clip to blend from. Otherwise the transition
        // covers just the overlap, from x on.
        if (custom && x > 0 && overlap > 1) {
            auto* transition = new CPaneTransition(*custom, m_nFrameRate);
            transition->SetPosition(CPoint(x, kTransitionStrip));
            transition->SetLength(overlap);
            transition->SetVisible(TRUE);
            AddVideoClip(transition);
        }
    }
    UpdateAllViews(nullptr, kHintRedraw);
    GetProjectServices().mainFrame->RefreshNavigator(TRUE);
    return TRUE;
}

// `start` counts only with auto insert, where kNoFrame means the end of the sound less the
// overlap. By hand the insert frame is used instead.
BOOL CFrelDoc::PlaceSoundClip(CPane* pane, int start)
{
    AddSoundClip(pane);
    const InsertPreferences& prefs = GetProjectServices().app->m_insertPreferences;
    const BOOL manual = !prefs.useAutoInsert;
    if (manual && m_nInsertStrip == kNoInsert) return TRUE;
    // An insert point on the video side carries a video strip number, which says nothing about the
    // sound strips, so only the frame is used then.
    if (manual && !m_bInsertVideo && !CanPlaceSoundClip(pane, CPoint(m_nInsertFrame, m_nInsertStrip))) {
        AfxMessageBox(LoadString(kIdsCannotInsertClip));
        return FALSE;
    }
    int x = start;
    if (manual) x = m_nInsertFrame;  // the free strip is looked for where the clip goes
    else if (x == kNoFrame) x = std::max(0, GetSoundEnd() - std::max(prefs.autoInsertOverlap, 0));
    int strip = FindFreeSoundStrip(pane, CPoint(x, 0));
    // No strip is free, so one is added: with 3 strips, numbered 0 to 2, the clip gets strip 3 and
    // the count becomes 4.
    if (strip < 0) strip = m_nSoundStrips++;
    ShowPlacedClip(pane, CPoint(x, strip));
    UpdateAllViews(nullptr, kHintRedraw);
    GetProjectServices().mainFrame->RefreshNavigator(TRUE);
    return TRUE;
}

BOOL CFrelDoc::AddSoundForMovie(CPane* picture, CPane* sound)
{
    const BOOL placedPicture = PlaceVideoClip(picture);
    // The sound starts with the picture, but only when the picture really is on the timeline;
    // otherwise it finds its own start.
    const int start = placedPicture && picture->IsVisible() ? picture->GetStart() : kNoFrame;
    const BOOL placedSound = PlaceSoundClip(sound, start);
    auto* link = new CGroupperAV;
    link->Add(picture);
    link->Add(sound);
    // A movie is shown with both halves or not at all. The link is made either way, so the halves
    // stay together off the timeline too.
    if (!placedPicture || !placedSound) {
        picture->SetVisible(FALSE);
        sound->SetVisible(FALSE);
    }
    if (picture->GetStart() == kNoFrame && sound->GetStart() == kNoFrame) {
        picture->SetPosition(CPoint(0, 0));
        sound->SetPosition(CPoint(0, 0));
    }
    return placedPicture && placedSound;
}

// Takes over the transition: it is deleted when it does not fit and otherwise joins the document.
// The check uses the position from FitTransition, not the raw insert point.
BOOL CFrelDoc::InsertTransitionAtPoint(CPane* transition)
{
    if (!transition) return FALSE;
    const CPoint at = FitTransition(transition, CPoint(m_nInsertFrame, m_nInsertStrip));
    if (!CanPlaceVideoClip(transition, at)) {
        delete transition;
        AfxMessageBox(LoadString(kIdsCannotInsertTransition));
        return FALSE;
    }
    AddVideoClip(transition);
    ShowPlacedClip(transition, at);
    UpdateAllViews(nullptr, kHintAll);
    GetProjectServices().mainFrame->RefreshNavigator(TRUE);
    return TRUE;
}
